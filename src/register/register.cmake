list(APPEND LAYER_SOURCES
  register.cpp
  free_range.cpp
  sqlite_db.cpp
  sqlite_register.cpp
  register_location.cpp
  image_record.cpp
)
