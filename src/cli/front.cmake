list(APPEND LAYER_SOURCES
  commands.cpp
  front.cpp
  register_command.cpp
)
list(APPEND LAYER_LIBRARIES CLI11::CLI11 nlohmann_json::nlohmann_json)
