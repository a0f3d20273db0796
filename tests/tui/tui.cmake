pager_test(tui_tests none LAYERS tui SOURCES
  text_windows_test.cpp
  boxes_test.cpp
  system_settings_test.cpp
)
