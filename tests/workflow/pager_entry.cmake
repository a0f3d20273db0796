# The entry of a pager against the stand-in link, headless.
pager_test(workflow_entry_tests none LAYERS workflow STAND_IN link SOURCES
  fake_link.cpp
  pager_entry_test.cpp
)
