pager_test(field_engine_tests none LAYERS platform image tui forms SOURCES
  field_engine_test.cpp
)
