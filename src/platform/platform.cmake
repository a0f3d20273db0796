list(APPEND LAYER_SOURCES
  console.cpp
  display.cpp
  keyboard.cpp
  timing.cpp
  files.cpp
  notes.cpp
  process.cpp
)
