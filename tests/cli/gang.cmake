pager_test(gang_command_tests wide LAYERS cli SOURCES gang_command_test.cpp)
