# The subcommands of both programs, run as scripts run them.
if(TARGET wideedit AND TARGET alphaedit)
  find_package(nlohmann_json 3 REQUIRED)
  pager_e2e_test(cli_files_e2e SOURCES cli_files_test.cpp PROGRAMS wideedit alphaedit)
  target_link_libraries(cli_files_e2e PRIVATE nlohmann_json::nlohmann_json)
  target_compile_definitions(cli_files_e2e PRIVATE GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/config/golden")
endif()
