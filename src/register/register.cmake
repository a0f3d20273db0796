list(APPEND LAYER_SOURCES
  register.cpp
  register_sql.cpp
  free_range.cpp
  sqlite_db.cpp
  sqlite_register.cpp
  pg_register.cpp
  register_location.cpp
  image_record.cpp
)
list(APPEND LAYER_LIBRARIES SQLite::SQLite3 PostgreSQL::PostgreSQL)
