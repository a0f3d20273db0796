# wideedit refused a write, a port or a core file, in a real terminal.
if(TARGET pagersim)
  pager_e2e_test(refusals_e2e SOURCES refusals_test.cpp PROGRAMS wideedit pagersim)
endif()
