list(APPEND LAYER_SOURCES
  fields_common.cpp
  fields_addresses.cpp
  fields_slots.cpp
  fields_alerts.cpp
  fields_messages.cpp
  fields_passwords.cpp
  fields_pages.cpp
  interlocks.cpp
)
list(APPEND LAYER_WIDE
  wide/fields_wide.cpp
  wide/interlocks_wide.cpp
)
list(APPEND LAYER_ALPHA
  alpha/fields_alpha.cpp
  alpha/interlocks_alpha.cpp
)
