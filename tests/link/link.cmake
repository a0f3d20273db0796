# The link of each family on a scripted line, and the serial device on a pty.
foreach(family wide alpha)
  pager_test(link_${family}_tests ${family} LAYERS platform image link SOURCES
    line_test.cpp
    protocol_test.cpp
    ${family}_link_test.cpp
  )
endforeach()
pager_test(link_serial_port_tests none LAYERS platform SOURCES
  serial_port_test.cpp
)
