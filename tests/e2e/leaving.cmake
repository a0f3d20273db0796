pager_e2e_test(leaving_e2e SOURCES leaving_test.cpp PROGRAMS pagermenu pagersetup)
