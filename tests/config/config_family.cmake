foreach(family wide alpha)
  pager_test(config_${family}_tests ${family} LAYERS forms SOURCES
    config_file_test.cpp
    config_dialogue_test.cpp
    config_save_test.cpp
    config_sample.cpp
  )
  target_compile_definitions(config_${family}_tests PRIVATE
    GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden")
endforeach()
