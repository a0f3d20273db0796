# Work orders of both programs: the check before any pager.
if(TARGET wideedit AND TARGET alphaedit)
  find_package(nlohmann_json 3 REQUIRED)
  pager_e2e_test(orders_e2e SOURCES orders_test.cpp PROGRAMS wideedit alphaedit)
  target_link_libraries(orders_e2e PRIVATE nlohmann_json::nlohmann_json)
  target_compile_definitions(orders_e2e PRIVATE GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/config/golden"
                             EVENT_SCHEMA="${PROJECT_SOURCE_DIR}/doc/events.schema.json"
                             EVENT_CHECKER="${CMAKE_CURRENT_SOURCE_DIR}/check_events.py"
                             EXAMPLE_ORDER="${PROJECT_SOURCE_DIR}/doc/example-order.csv")
endif()
# Work orders programmed on the virtual pager, recorded in a register file.
if(TARGET wideedit AND TARGET pagersim)
  pager_e2e_test(orders_run_e2e SOURCES orders_run_test.cpp PROGRAMS wideedit pagersim)
  target_link_libraries(orders_run_e2e PRIVATE nlohmann_json::nlohmann_json)
  target_compile_definitions(orders_run_e2e PRIVATE GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/config/golden"
                             EVENT_SCHEMA="${PROJECT_SOURCE_DIR}/doc/events.schema.json"
                             EVENT_CHECKER="${CMAKE_CURRENT_SOURCE_DIR}/check_events.py"
                             EXAMPLE_ORDER="${PROJECT_SOURCE_DIR}/doc/example-order.csv")
endif()
