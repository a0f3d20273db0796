# The link of each family against pagersim through a real pseudo-terminal.
find_package(nlohmann_json 3 QUIET)
if(TARGET pagersim AND TARGET nlohmann_json::nlohmann_json)
  foreach(family wide alpha)
    pager_test(link_roundtrip_${family} ${family} LAYERS link SOURCES
      link_roundtrip_test.cpp
    )
    target_compile_definitions(link_roundtrip_${family} PRIVATE
      "PAGERSIM_PATH=\"$<TARGET_FILE:pagersim>\"")
    target_link_libraries(link_roundtrip_${family} PRIVATE nlohmann_json::nlohmann_json)
    add_dependencies(link_roundtrip_${family} pagersim)
  endforeach()
endif()
