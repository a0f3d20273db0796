# The programming register with the editor against the virtual pager.
if(TARGET pagersim AND TARGET wideedit)
  find_package(nlohmann_json 3 REQUIRED)
  pager_e2e_test(register_e2e SOURCES register_e2e_test.cpp PROGRAMS wideedit pagersim)
  target_link_libraries(register_e2e PRIVATE nlohmann_json::nlohmann_json)
  target_compile_definitions(register_e2e PRIVATE GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/config/golden")
endif()
