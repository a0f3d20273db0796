list(APPEND LAYER_SOURCES field_engine.cpp)
