# The terminal backend on a real terminal: a probe program and its tests.
add_executable(platform_probe platform_probe.cpp)
pager_link(platform_probe none platform)
set_target_properties(platform_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

pager_e2e_test(platform_terminal_e2e SOURCES platform_terminal_test.cpp PROGRAMS platform_probe)
pager_test(e2e_capture_parse_tests none SOURCES capture_parse_test.cpp)
target_link_libraries(e2e_capture_parse_tests PRIVATE pager_e2e_harness)
