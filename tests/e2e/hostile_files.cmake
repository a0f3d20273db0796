# Every file name of the five programs against the same hostile set.
if(TARGET wideedit AND TARGET alphaedit AND TARGET pagersim AND TARGET pagermenu AND TARGET pagersetup)
  pager_e2e_test(hostile_files_e2e SOURCES hostile_files_test.cpp
                 PROGRAMS wideedit alphaedit pagersim pagermenu pagersetup)
  target_compile_definitions(hostile_files_e2e PRIVATE GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/config/golden")
endif()
