list(APPEND LAYER_SOURCES
  address_advance.cpp
  dialogue_keys.cpp
)
list(APPEND LAYER_WIDE wide/dialogue_family.cpp)
list(APPEND LAYER_ALPHA alpha/dialogue_family.cpp)
list(APPEND LAYER_DEFINITIONS PAGER_CLEAR_PASSWORD="${PAGER_CLEAR_PASSWORD}")
