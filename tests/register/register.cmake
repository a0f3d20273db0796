# The scratch PostgreSQL server of the register's tests: started before them,
# stopped after them whatever their result.
set(_pg_state ${CMAKE_CURRENT_BINARY_DIR}/pg-cluster.dir)
add_test(NAME register_pg_cluster_start COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/pg_cluster.sh start ${_pg_state})
add_test(NAME register_pg_cluster_stop COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/pg_cluster.sh stop ${_pg_state})
set_tests_properties(register_pg_cluster_start PROPERTIES FIXTURES_SETUP register_pg)
set_tests_properties(register_pg_cluster_stop PROPERTIES FIXTURES_CLEANUP register_pg)

# The register's cases run against every backend.
pager_test(register_tests none LAYERS register SOURCES
  backends.cpp
  free_range_test.cpp
  register_cases_test.cpp
  sqlite_faults_test.cpp
  pg_faults_test.cpp
  schema_test.cpp
  PROPERTIES FIXTURES_REQUIRED register_pg
)
target_compile_definitions(register_tests PRIVATE PG_CLUSTER_STATE="${_pg_state}")
target_link_libraries(register_tests PRIVATE PostgreSQL::PostgreSQL)
# The record of the image, through each family's decoders and file writer.
foreach(family wide alpha)
  pager_test(register_${family}_tests ${family} LAYERS register SOURCES
    image_record_test.cpp
  )
endforeach()
