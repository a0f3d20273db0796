# Headless tests of the field editors and interlocks, once per program.
set(_fields_common_tests
  fields_labels_test.cpp
  fields_pages_test.cpp
  fields_addresses_test.cpp
  fields_alerts_test.cpp
  fields_passwords_test.cpp
  interlocks_test.cpp
)
pager_test(fields_wide_tests wide LAYERS forms SOURCES
  ${_fields_common_tests}
  fields_wide_test.cpp
)
pager_test(fields_alpha_tests alpha LAYERS forms SOURCES
  ${_fields_common_tests}
  fields_alpha_test.cpp
)
