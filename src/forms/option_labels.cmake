list(APPEND LAYER_SOURCES option_labels.cpp)
list(APPEND LAYER_WIDE wide/option_labels_wide.cpp)
list(APPEND LAYER_ALPHA alpha/option_labels_alpha.cpp)
