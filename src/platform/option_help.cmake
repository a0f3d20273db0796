# The usage texts' option lines, from the command-line parser (CLI11).
list(APPEND LAYER_SOURCES option_help.cpp)
list(APPEND LAYER_LIBRARIES CLI11::CLI11)
