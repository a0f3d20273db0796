list(APPEND LAYER_SOURCES
  address_advance.cpp
  address_dealer.cpp
  batch_programming.cpp
  dialogue_keys.cpp
  pager_backup.cpp
  pager_steps.cpp
  pager_verify.cpp
  register_boxes.cpp
  register_hooks.cpp
  read_write_dialogue.cpp
)
list(APPEND LAYER_WIDE wide/dialogue_family.cpp)
list(APPEND LAYER_ALPHA alpha/dialogue_family.cpp)
