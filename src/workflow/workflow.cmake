list(APPEND LAYER_SOURCES
  address_advance.cpp
  address_dealer.cpp
  batch_image.cpp
  pager_backup.cpp
  pager_entry.cpp
  pager_model.cpp
  pager_steps.cpp
  pager_verify.cpp
  register_hooks.cpp
)
list(APPEND LAYER_WIDE wide/steps_family.cpp)
list(APPEND LAYER_ALPHA alpha/steps_family.cpp)
