list(APPEND LAYER_SOURCES help_texts.cpp)
list(APPEND LAYER_WIDE wide/help_texts_wide.cpp)
list(APPEND LAYER_ALPHA alpha/help_texts_alpha.cpp)
