#Worker processes under one parent, one socket each.
list(APPEND LAYER_SOURCES workers.cpp)
