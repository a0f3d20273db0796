# The editor's dialogue against the stand-in link of the workflow tests, once
# per family: the read, the batch, and the steps and register hooks as the
# batch runs them.
foreach(family wide alpha)
  pager_test(dialogue_${family}_tests ${family} LAYERS dialogue STAND_IN link SOURCES
    ${PROJECT_SOURCE_DIR}/tests/workflow/fake_link.cpp
    read_write_dialogue_test.cpp
    batch_programming_test.cpp
    register_hooks_test.cpp
    pager_steps_test.cpp
    ${family}_dialogue_test.cpp
  )
  target_include_directories(dialogue_${family}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/workflow)
endforeach()
target_compile_definitions(dialogue_alpha_tests PRIVATE
  PAGER_CLEAR_PASSWORD="${PAGER_CLEAR_PASSWORD}")
