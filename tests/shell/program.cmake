set(_program_layers shell)
pager_test(program_wide_tests wide LAYERS ${_program_layers} SOURCES program_wide_test.cpp)
pager_test(program_alpha_tests alpha LAYERS ${_program_layers} SOURCES program_alpha_test.cpp)
