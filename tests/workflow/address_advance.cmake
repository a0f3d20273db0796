pager_test(workflow_address_advance_tests none LAYERS workflow SOURCES
  address_advance_test.cpp
  address_dealer_test.cpp
)
