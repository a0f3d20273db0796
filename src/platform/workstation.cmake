list(APPEND LAYER_SOURCES workstation.cpp)
