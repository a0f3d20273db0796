list(APPEND LAYER_SOURCES screen_layout.cpp)
list(APPEND LAYER_WIDE wide/screen_layout_wide.cpp)
list(APPEND LAYER_ALPHA alpha/screen_layout_alpha.cpp)
