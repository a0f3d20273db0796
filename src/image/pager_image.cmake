list(APPEND LAYER_SOURCES
  pager_image.cpp
  model.cpp
  family.cpp
  option_fields.cpp
  options.cpp
  secondary_alert.cpp
  addresses.cpp
  inhibit_codes.cpp
  texts.cpp
  defaults.cpp
)
list(APPEND LAYER_WIDE
  wide/this_family_wide.cpp
  wide/wide_options.cpp
  wide/wide_defaults.cpp
)
list(APPEND LAYER_ALPHA
  alpha/this_family_alpha.cpp
  alpha/alpha_options.cpp
  alpha/alpha_defaults.cpp
)
list(APPEND LAYER_DEFINITIONS PAGER_CLEAR_PASSWORD="${PAGER_CLEAR_PASSWORD}")
