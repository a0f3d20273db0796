# Work orders: the reader, the rows, and the check, against each register backend.
pager_test(work_order_tests wide LAYERS cli SOURCES work_order_test.cpp ../register/backends.cpp
  PROPERTIES FIXTURES_REQUIRED register_pg)
target_compile_definitions(work_order_tests PRIVATE GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/config/golden"
                           PG_CLUSTER_STATE="${CMAKE_BINARY_DIR}/tests/register/pg-cluster.dir")
target_link_libraries(work_order_tests PRIVATE PostgreSQL::PostgreSQL)
