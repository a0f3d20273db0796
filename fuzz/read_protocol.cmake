pager_fuzzer(read_protocol_fuzz wide LAYERS platform image link SOURCES read_protocol_fuzz.cpp)
