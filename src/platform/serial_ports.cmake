# The machine's serial ports, from the device manager (libudev).
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBUDEV REQUIRED IMPORTED_TARGET GLOBAL libudev)
list(APPEND LAYER_SOURCES serial_ports.cpp)
list(APPEND LAYER_LIBRARIES PkgConfig::LIBUDEV)
