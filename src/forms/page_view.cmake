list(APPEND LAYER_SOURCES page_view.cpp)
