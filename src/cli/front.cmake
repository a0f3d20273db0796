list(APPEND LAYER_SOURCES
  commands.cpp
  front.cpp
)
