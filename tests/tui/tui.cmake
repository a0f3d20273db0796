pager_test(tui_tests none LAYERS platform tui SOURCES
  text_windows_test.cpp
  boxes_test.cpp
)
