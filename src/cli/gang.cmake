# Programming on several cradles at once: the parent and the worker of each cradle.
list(APPEND LAYER_SOURCES
  gang.cpp
  gang_command.cpp
  gang_display.cpp
  gang_worker.cpp
)
