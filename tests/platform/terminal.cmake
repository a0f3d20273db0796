pager_test(platform_terminal_tests none LAYERS platform SOURCES
  terminal_mapping_test.cpp
  interrupts_test.cpp
  overlay_test.cpp
  notes_test.cpp
  process_test.cpp
)
