set(_cli_layers platform image link tui config forms workflow shell cli)
pager_test(program_options_tests wide LAYERS ${_cli_layers} SOURCES program_options_test.cpp)
