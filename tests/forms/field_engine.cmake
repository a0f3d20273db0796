pager_test(field_engine_tests none LAYERS forms SOURCES
  field_engine_test.cpp
)
