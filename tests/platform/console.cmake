pager_test(platform_console_tests none LAYERS platform SOURCES
  console_test.cpp
  files_test.cpp
)
