list(APPEND LAYER_SOURCES
  commands.cpp
  config_commands.cpp
  completion.cpp
  config_io.cpp
  exit_status.cpp
  front.cpp
  help_text.cpp
  pager_commands.cpp
  pager_run.cpp
  passwords.cpp
  register_command.cpp
  stored_text.cpp
  report.cpp
)
list(APPEND LAYER_LIBRARIES CLI11::CLI11 nlohmann_json::nlohmann_json)
