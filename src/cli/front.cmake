list(APPEND LAYER_SOURCES
  commands.cpp
  front.cpp
  register_command.cpp
)
