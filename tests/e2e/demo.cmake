if(TARGET pagersim)
  pager_e2e_test(demo_e2e SOURCES demo_test.cpp PROGRAMS pagermenu pagersetup wideedit alphaedit pagersim)
  target_compile_definitions(demo_e2e PRIVATE "DEMO_SCRIPT=\"${PROJECT_SOURCE_DIR}/scripts/demo.sh\"")
endif()
