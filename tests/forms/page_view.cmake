# The form pages as text, once per program.
foreach(_family wide alpha)
  pager_test(page_view_${_family}_tests ${_family} LAYERS platform image tui forms SOURCES page_view_test.cpp)
endforeach()
