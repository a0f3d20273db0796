set(_cli_layers cli)
pager_test(program_options_tests wide LAYERS ${_cli_layers} SOURCES program_options_test.cpp)
pager_test(register_command_tests wide LAYERS ${_cli_layers} SOURCES register_command_test.cpp)
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(register_command_tests PRIVATE nlohmann_json::nlohmann_json)
pager_test(exit_status_docs_tests wide LAYERS ${_cli_layers} SOURCES exit_status_docs_test.cpp)
target_compile_definitions(exit_status_docs_tests PRIVATE README_PATH="${PROJECT_SOURCE_DIR}/README.md"
                           MANUAL_PATH="${PROJECT_SOURCE_DIR}/doc/wideedit.1.scd")
