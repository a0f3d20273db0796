list(APPEND LAYER_SOURCES edit_session.cpp)
