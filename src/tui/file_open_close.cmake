list(APPEND LAYER_SOURCES file_open_close.cpp)
