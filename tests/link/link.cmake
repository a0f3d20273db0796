# The link of each family on a scripted line, and the serial device on a pty.
foreach(family wide alpha)
  pager_test(link_${family}_tests ${family} LAYERS link SOURCES
    line_test.cpp
    protocol_test.cpp
    ${family}_link_test.cpp
  )
endforeach()
pager_test(link_serial_port_tests none LAYERS platform SOURCES
  serial_port_test.cpp
)
if(TARGET pagersim_engine)
  pager_test(link_pagersim_engine_tests none LAYERS SOURCES pagersim_engine_test.cpp)
  target_link_libraries(link_pagersim_engine_tests PRIVATE pagersim_engine)
endif()
