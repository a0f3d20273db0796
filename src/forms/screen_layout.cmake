list(APPEND LAYER_SOURCES screen_layout.cpp)
