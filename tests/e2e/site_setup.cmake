pager_e2e_test(site_setup_e2e SOURCES site_setup_test.cpp PROGRAMS pagersetup wideedit alphaedit)
