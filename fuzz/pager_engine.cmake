# A hostile program talking to pagersim's protocol engine.
if(TARGET pagersim_engine)
  pager_fuzzer(pager_engine_fuzz none SOURCES pager_engine_fuzz.cpp)
  target_link_libraries(pager_engine_fuzz PRIVATE pagersim_engine)
endif()
