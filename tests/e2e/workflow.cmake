# Reading and programming the virtual pager from both editors.
if(TARGET pagersim AND TARGET wideedit AND TARGET alphaedit)
  find_package(nlohmann_json 3 REQUIRED)
  pager_e2e_test(workflow_e2e SOURCES workflow_e2e_test.cpp PROGRAMS wideedit alphaedit pagersim)
  target_link_libraries(workflow_e2e PRIVATE nlohmann_json::nlohmann_json)
endif()
