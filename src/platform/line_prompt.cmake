list(APPEND LAYER_SOURCES line_prompt.cpp)
