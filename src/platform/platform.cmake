list(APPEND LAYER_SOURCES
  console.cpp
  display.cpp
  keyboard.cpp
  timing.cpp
  files.cpp
  process.cpp
)
