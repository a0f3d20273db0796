# The subcommands of both programs, run as scripts run them; their --json
# output checked against the event schema by Debian's python3-jsonschema.
set(_event_schema_definitions EVENT_SCHEMA="${PROJECT_SOURCE_DIR}/doc/events.schema.json"
    EVENT_CHECKER="${CMAKE_CURRENT_SOURCE_DIR}/check_events.py")
if(TARGET wideedit AND TARGET alphaedit)
  find_package(nlohmann_json 3 REQUIRED)
  pager_e2e_test(cli_files_e2e SOURCES cli_files_test.cpp PROGRAMS wideedit alphaedit)
  target_link_libraries(cli_files_e2e PRIVATE nlohmann_json::nlohmann_json)
  target_compile_definitions(cli_files_e2e PRIVATE GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/config/golden"
                             ${_event_schema_definitions})
endif()
if(TARGET wideedit AND TARGET alphaedit AND TARGET pagersim)
  pager_e2e_test(cli_pager_e2e SOURCES cli_pager_test.cpp PROGRAMS wideedit alphaedit pagersim)
  target_link_libraries(cli_pager_e2e PRIVATE nlohmann_json::nlohmann_json)
  target_compile_definitions(cli_pager_e2e PRIVATE GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/config/golden"
                             ${_event_schema_definitions})
endif()
if(TARGET wideedit AND TARGET alphaedit AND TARGET pagersim)
  pager_e2e_test(cli_readme_e2e SOURCES cli_readme_test.cpp PROGRAMS wideedit alphaedit pagersim)
  target_link_libraries(cli_readme_e2e PRIVATE nlohmann_json::nlohmann_json)
  target_compile_definitions(cli_readme_e2e PRIVATE README_PATH="${PROJECT_SOURCE_DIR}/README.md")
endif()
