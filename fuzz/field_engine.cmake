pager_fuzzer(field_engine_fuzz wide LAYERS platform image tui forms SOURCES field_engine_fuzz.cpp)
