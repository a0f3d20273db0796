# The dialogue against a stand-in link, once per family.
foreach(family wide alpha)
  pager_test(workflow_dialogue_${family}_tests ${family} LAYERS workflow STAND_IN link SOURCES
    fake_link.cpp
    read_write_dialogue_test.cpp
    batch_programming_test.cpp
    register_hooks_test.cpp
    pager_steps_test.cpp
    ${family}_dialogue_test.cpp
  )
endforeach()
target_compile_definitions(workflow_dialogue_alpha_tests PRIVATE
  PAGER_CLEAR_PASSWORD="${PAGER_CLEAR_PASSWORD}")
