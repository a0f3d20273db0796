# wideedit given files that never end, in a real terminal.
pager_e2e_test(never_ending_files_e2e SOURCES never_ending_files_test.cpp PROGRAMS wideedit)
