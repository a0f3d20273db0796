pager_test(link_port_report_tests none LAYERS link SOURCES port_report_test.cpp)
