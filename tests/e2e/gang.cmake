# One batch on four virtual cradles at once, with a failing and a vanishing one.
if(TARGET pagersim AND TARGET wideedit)
  find_package(nlohmann_json 3 REQUIRED)
  pager_e2e_test(gang_e2e SOURCES gang_test.cpp PROGRAMS wideedit pagersim)
  target_link_libraries(gang_e2e PRIVATE nlohmann_json::nlohmann_json)
  target_compile_definitions(gang_e2e PRIVATE GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/config/golden"
                             EVENT_SCHEMA="${PROJECT_SOURCE_DIR}/doc/events.schema.json"
                             EVENT_CHECKER="${CMAKE_CURRENT_SOURCE_DIR}/check_events.py")
endif()
