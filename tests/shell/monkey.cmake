# The whole editor under random keys, with the virtual pager on the line.
if(TARGET pagersim_engine)
  set(_monkey_layers platform image link tui config forms workflow shell)
  foreach(_family wide alpha)
    pager_test(monkey_${_family}_tests ${_family} LAYERS ${_monkey_layers} SOURCES monkey_test.cpp)
    target_link_libraries(monkey_${_family}_tests PRIVATE pagersim_engine)
  endforeach()
endif()
