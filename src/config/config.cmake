list(APPEND LAYER_SOURCES
  text_scanner.cpp
  system_file.cpp
  site_settings.cpp
  config_file.cpp
  config_write.cpp
)
list(APPEND LAYER_WIDE wide/config_family_wide.cpp)
list(APPEND LAYER_ALPHA alpha/config_family_alpha.cpp)
