# What the user is told about the machine's serial ports.
list(APPEND LAYER_SOURCES port_report.cpp)
