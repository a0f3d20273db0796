# The serial device: termios port and the scripted line of the tests.
list(APPEND LAYER_SOURCES serial_posix.cpp)
