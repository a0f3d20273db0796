list(APPEND LAYER_SOURCES
  batch_programming.cpp
  dialogue_keys.cpp
  read_write_dialogue.cpp
  register_boxes.cpp
)
list(APPEND LAYER_WIDE wide/dialogue_family.cpp)
list(APPEND LAYER_ALPHA alpha/dialogue_family.cpp)
