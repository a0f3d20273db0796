# wideedit ended by signals in a real terminal, with the virtual pager on the line.
if(TARGET pagersim)
  pager_e2e_test(signals_e2e SOURCES signals_test.cpp PROGRAMS wideedit pagersim)
endif()
