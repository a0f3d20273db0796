pager_test(config_common_tests none LAYERS config SOURCES
  text_scanner_test.cpp
  system_file_test.cpp
  site_settings_test.cpp
  file_open_close_test.cpp
)
