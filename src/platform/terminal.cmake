# The ncursesw backend, the signals it watches and the program overlay.
list(APPEND LAYER_SOURCES
  cp437.cpp
  interrupts.cpp
  overlay.cpp
  program_lookup.cpp
  terminal.cpp
  terminal_keys.cpp
  terminal_style.cpp
  terminal_type.cpp
)
list(APPEND LAYER_LIBRARIES ${CURSES_LIBRARIES})
