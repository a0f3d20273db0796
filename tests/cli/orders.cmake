pager_test(work_order_tests wide LAYERS cli SOURCES work_order_test.cpp)
target_compile_definitions(work_order_tests PRIVATE GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/config/golden")
