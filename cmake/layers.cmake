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

# Every layer folder (and every tests folder) is assembled from part files:
# each module adds a <module>.cmake beside its sources, so that people working
# on different modules of one layer never edit the same build file.
#   list(APPEND LAYER_SOURCES x.cpp)        common sources
#   list(APPEND LAYER_WIDE wide/y.cpp)      wide-area family sources
#   list(APPEND LAYER_ALPHA alpha/y.cpp)    alpha family sources
#   list(APPEND LAYER_DEFINITIONS NAME=VALUE)
macro(pager_layer_from_parts layer)
  set(LAYER_SOURCES "")
  set(LAYER_WIDE "")
  set(LAYER_ALPHA "")
  set(LAYER_DEFINITIONS "")
  file(GLOB _parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _parts)
  foreach(_part ${_parts})
    include(${_part})
  endforeach()
  pager_layer(${layer} SOURCES ${LAYER_SOURCES} WIDE ${LAYER_WIDE} ALPHA ${LAYER_ALPHA})
  foreach(_t pager_${layer} pager_${layer}_wide pager_${layer}_alpha)
    if(TARGET ${_t} AND LAYER_DEFINITIONS)
      get_target_property(_kind ${_t} TYPE)
      if(_kind STREQUAL "STATIC_LIBRARY")
        target_compile_definitions(${_t} PRIVATE ${LAYER_DEFINITIONS})
      endif()
    endif()
  endforeach()
endmacro()

# Test folders: each <name>.cmake calls pager_test(...).
macro(pager_tests_from_parts)
  file(GLOB _parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _parts)
  foreach(_part ${_parts})
    include(${_part})
  endforeach()
endmacro()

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
    get_target_property(kind pager_${layer} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      list(APPEND items pager_${layer})
    endif()
    if(TARGET pager_${layer}_${family})
      list(APPEND items pager_${layer}_${family})
    endif()
  endforeach()
  if(items)
    list(JOIN items "," joined)
    target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${joined}>")
  endif()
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
