list(APPEND LAYER_SOURCES
  model_menu.cpp
  program.cpp
)
list(APPEND LAYER_WIDE wide/program_wide.cpp)
list(APPEND LAYER_ALPHA alpha/program_alpha.cpp)
