pager_test(gang_display_tests wide LAYERS cli SOURCES gang_display_test.cpp)
