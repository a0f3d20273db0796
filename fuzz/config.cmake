pager_fuzzer(config_file_wide_fuzz wide LAYERS platform image tui config SOURCES config_file_fuzz.cpp)
pager_fuzzer(config_file_alpha_fuzz alpha LAYERS platform image tui config SOURCES config_file_fuzz.cpp)
pager_fuzzer(system_file_fuzz wide LAYERS platform image tui config SOURCES system_file_fuzz.cpp)
