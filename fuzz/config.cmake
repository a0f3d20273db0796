pager_fuzzer(config_file_wide_fuzz wide LAYERS config SOURCES config_file_fuzz.cpp)
pager_fuzzer(config_file_alpha_fuzz alpha LAYERS config SOURCES config_file_fuzz.cpp)
pager_fuzzer(system_file_fuzz wide LAYERS config SOURCES system_file_fuzz.cpp)
