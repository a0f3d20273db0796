pager_fuzzer(field_engine_fuzz wide LAYERS forms SOURCES field_engine_fuzz.cpp)
