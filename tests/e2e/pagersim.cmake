# pagersim as a process given hostile state and seed files.
if(TARGET pagersim)
  find_package(nlohmann_json 3 REQUIRED)
  pager_test(pagersim_process_tests none SOURCES pagersim_process_test.cpp)
  target_link_libraries(pagersim_process_tests PRIVATE pager_e2e_harness nlohmann_json::nlohmann_json)
  target_compile_definitions(pagersim_process_tests PRIVATE "PAGERSIM_PATH=\"$<TARGET_FILE:pagersim>\"")
  add_dependencies(pagersim_process_tests pagersim)
endif()
