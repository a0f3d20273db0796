list(APPEND LAYER_SOURCES
  pager_image.cpp
  model.cpp
)
