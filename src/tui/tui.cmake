list(APPEND LAYER_SOURCES
  text_windows.cpp
  popup_box.cpp
  caution.cpp
  error_msg.cpp
  help_screens.cpp
  system_settings.cpp
)
list(APPEND LAYER_DEFINITIONS "PAGER_SUPERVISOR_PASSWORD=\"${PAGER_SUPERVISOR_PASSWORD}\"")
