# Helpers shared by the layer folders.
#
# pager_layer(<layer> [SOURCES ...] [WIDE ...] [ALPHA ...])
#   Defines pager_<layer> from the common sources and, when given, the family
#   libraries pager_<layer>_wide / pager_<layer>_alpha.
#
# pager_link(<target> <wide|alpha|none> <layer>...)
#   Links <target> against the named layers (common and family part). The
#   libraries are linked as one group because common code calls routines that
#   each family defines under the same name (chosen at link time).

function(pager_layer layer)
  cmake_parse_arguments(PL "" "" "SOURCES;WIDE;ALPHA" ${ARGN})
  set(name pager_${layer})
  if(PL_SOURCES)
    add_library(${name} STATIC ${PL_SOURCES})
  else()
    add_library(${name} INTERFACE)
  endif()
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  if(PL_SOURCES)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  endif()
  foreach(family wide alpha)
    string(TOUPPER ${family} key)
    if(PL_${key})
      add_library(${name}_${family} STATIC ${PL_${key}})
      target_include_directories(${name}_${family} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    endif()
  endforeach()
endfunction()

function(pager_link target family)
  set(items "")
  foreach(layer ${ARGN})
    list(APPEND items pager_${layer})
    if(TARGET pager_${layer}_${family})
      list(APPEND items pager_${layer}_${family})
    endif()
  endforeach()
  list(JOIN items "," joined)
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${joined}>")
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  if("platform" IN_LIST ARGN)
    target_link_libraries(${target} PRIVATE ${CURSES_LIBRARIES})
  endif()
endfunction()

# pager_test(<name> <family> LAYERS ... SOURCES ...)
function(pager_test name family)
  cmake_parse_arguments(PT "" "" "LAYERS;SOURCES" ${ARGN})
  add_executable(${name} ${PT_SOURCES})
  pager_link(${name} ${family} ${PT_LAYERS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120)
endfunction()
