pager_test(several_ports_tests wide LAYERS cli SOURCES several_ports_test.cpp)
