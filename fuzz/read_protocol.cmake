pager_fuzzer(read_protocol_fuzz wide LAYERS link SOURCES read_protocol_fuzz.cpp)
