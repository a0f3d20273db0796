list(APPEND LAYER_SOURCES
  address_advance.cpp
)
