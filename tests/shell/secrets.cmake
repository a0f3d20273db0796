# Passwords on the screen and in the protocol trace, against the virtual pager.
if(TARGET pagersim_engine)
  set(_secrets_layers platform image link tui config forms workflow shell)
  foreach(_family wide alpha)
    pager_test(secrets_${_family}_tests ${_family} LAYERS ${_secrets_layers} SOURCES secrets_test.cpp)
    target_link_libraries(secrets_${_family}_tests PRIVATE pagersim_engine)
  endforeach()
endif()
