# Helpers shared by the layer folders.
#
# Each layer folder src/<layer> defines, from the part files of its modules:
#   pager_<layer>_wide     the layer's common code and the wide-area family's code
#   pager_<layer>_alpha    the layer's common code and the alpha family's code
# Each of them links the same family of the lower layers the layer uses, so a
# program, test or fuzzer names only the highest layer it calls. Common code
# calls routines that each family defines under the same name (chosen at link
# time); keeping a layer's common and family objects in one archive lets the
# linker resolve those calls in both directions. A layer links only the layers
# it declares, so a call up a layer does not link.
#
# pager_layer_from_parts(<layer> [NONE] [PUBLIC <layer>...] [PRIVATE <layer>...])
#   Assembles the layer from the part files (*.cmake) of its folder. PUBLIC
#   names the lower layers its headers include, PRIVATE those only its sources
#   use, NONE says it uses no other layer. A layer that says nothing may use
#   every layer below it.
#
# pager_link(<target> <wide|alpha|none> <layer>... [STAND_IN <layer>])
#   Links <target> against the named layers of that family, with the
#   project's build flags. `none` is for code that needs no particular family:
#   it links the wide-area one, because common code calls its family's
#   routines. STAND_IN leaves out a lower layer whose routines the target's
#   own sources define in its place (a test's stand-in line).

# Every layer folder (and every tests folder) is assembled from part files:
# each module adds a <module>.cmake beside its sources, so that people working
# on different modules of one layer never edit the same build file.
#   list(APPEND LAYER_SOURCES x.cpp)        common sources
#   list(APPEND LAYER_WIDE wide/y.cpp)      wide-area family sources
#   list(APPEND LAYER_ALPHA alpha/y.cpp)    alpha family sources
#   list(APPEND LAYER_DEFINITIONS NAME=VALUE)
#   list(APPEND LAYER_LIBRARIES lib)        outside libraries the module links (and
#                                           its users with it)
macro(pager_layer_from_parts layer)
  set(LAYER_SOURCES "")
  set(LAYER_WIDE "")
  set(LAYER_ALPHA "")
  set(LAYER_DEFINITIONS "")
  set(LAYER_LIBRARIES "")
  file(GLOB _parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _parts)
  foreach(_part ${_parts})
    include(${_part})
  endforeach()
  pager_layer(${layer} SOURCES ${LAYER_SOURCES} WIDE ${LAYER_WIDE} ALPHA ${LAYER_ALPHA}
              DEFINITIONS ${LAYER_DEFINITIONS} LIBRARIES ${LAYER_LIBRARIES} ${ARGN})
endmacro()

# Test folders: each <name>.cmake calls pager_test(...).
macro(pager_tests_from_parts)
  file(GLOB _parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _parts)
  foreach(_part ${_parts})
    include(${_part})
  endforeach()
endmacro()

# The layers below <layer> in PAGER_LAYERS that the build has defined.
function(pager_layers_below layer out)
  set(below "")
  foreach(other ${PAGER_LAYERS})
    if(other STREQUAL layer)
      break()
    endif()
    if(TARGET pager_${other}_wide)
      list(APPEND below ${other})
    endif()
  endforeach()
  set(${out} ${below} PARENT_SCOPE)
endfunction()

function(pager_layer layer)
  cmake_parse_arguments(PL "NONE" "" "SOURCES;WIDE;ALPHA;DEFINITIONS;LIBRARIES;PUBLIC;PRIVATE" ${ARGN})
  if(NOT layer IN_LIST PAGER_LAYERS)
    message(FATAL_ERROR "Layer ${layer} is not in PAGER_LAYERS (top CMakeLists.txt)")
  endif()
  if(NOT PL_NONE AND NOT PL_PUBLIC AND NOT PL_PRIVATE)
    pager_layers_below(${layer} PL_PRIVATE)
  endif()
  pager_layers_below(${layer} below)
  foreach(used ${PL_PUBLIC} ${PL_PRIVATE})
    if(NOT used IN_LIST below)
      message(FATAL_ERROR "Layer ${layer} uses ${used}, which is not a layer below it")
    endif()
  endforeach()

  set(name pager_${layer})
  if(NOT PL_SOURCES)
    message(FATAL_ERROR "Layer ${layer} has no common sources (LAYER_SOURCES in its part files)")
  endif()
  # The common code is compiled once and archived with each family's code.
  add_library(${name}_objects OBJECT ${PL_SOURCES})
  # It links no layer: each archive below links the lower layers of its family.
  pager_layer_settings(${name}_objects "${PL_DEFINITIONS}" "${PL_LIBRARIES}")

  set_property(GLOBAL PROPERTY PAGER_USES_${layer} ${PL_PUBLIC} ${PL_PRIVATE})
  set_property(GLOBAL PROPERTY PAGER_LIBRARIES_${layer} ${PL_LIBRARIES})
  foreach(family wide alpha)
    string(TOUPPER ${family} key)
    set(target ${name}_${family})
    add_library(${target} STATIC ${PL_${key}})
    target_link_libraries(${target} PRIVATE ${name}_objects)
    pager_layer_settings(${target} "${PL_DEFINITIONS}" "${PL_LIBRARIES}")
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    foreach(used ${PL_PUBLIC})
      target_link_libraries(${target} PUBLIC pager_${used}_${family})
    endforeach()
    foreach(used ${PL_PRIVATE})
      target_link_libraries(${target} PRIVATE pager_${used}_${family})
    endforeach()
  endforeach()
endfunction()

function(pager_layer_settings target definitions libraries)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE pager_build_flags PUBLIC ${libraries})
  if(definitions)
    target_compile_definitions(${target} PRIVATE ${definitions})
  endif()
endfunction()

function(pager_link target family)
  cmake_parse_arguments(LK "" "STAND_IN" "" ${ARGN})
  if(family STREQUAL "none")
    set(family wide)
  endif()
  foreach(layer ${LK_UNPARSED_ARGUMENTS})
    if(NOT TARGET pager_${layer}_${family})
      message(FATAL_ERROR "${target} links layer ${layer}, which the build does not define")
    endif()
  endforeach()
  if(LK_STAND_IN)
    pager_link_standing_in(${target} ${family} ${LK_STAND_IN} ${LK_UNPARSED_ARGUMENTS})
  else()
    foreach(layer ${LK_UNPARSED_ARGUMENTS})
      target_link_libraries(${target} PRIVATE pager_${layer}_${family})
    endforeach()
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE pager_build_flags)
endfunction()

# The archives themselves (not their targets, which would bring the left-out
# layer along), highest layer first, of every layer the named ones use.
function(pager_link_standing_in target family stand_in)
  set(needed ${ARGN})
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending layer)
    get_property(uses GLOBAL PROPERTY PAGER_USES_${layer})
    foreach(used ${uses})
      if(NOT used IN_LIST needed)
        list(APPEND needed ${used})
        list(APPEND pending ${used})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_ITEM needed ${stand_in})
  set(order ${PAGER_LAYERS})
  list(REVERSE order)
  foreach(layer ${order})
    if(layer IN_LIST needed)
      target_link_libraries(${target} PRIVATE $<TARGET_FILE:pager_${layer}_${family}>)
      add_dependencies(${target} pager_${layer}_${family})
      get_property(libraries GLOBAL PROPERTY PAGER_LIBRARIES_${layer})
      target_link_libraries(${target} PRIVATE ${libraries})
    endif()
  endforeach()
endfunction()

# pager_test(<name> <family> LAYERS ... [STAND_IN <layer>] SOURCES ...)
#   [PROPERTIES ...] more test properties for every test of the executable
function(pager_test name family)
  cmake_parse_arguments(PT "" "STAND_IN" "LAYERS;SOURCES;PROPERTIES" ${ARGN})
  add_executable(${name} ${PT_SOURCES})
  if(PT_STAND_IN)
    pager_link(${name} ${family} ${PT_LAYERS} STAND_IN ${PT_STAND_IN})
  else()
    pager_link(${name} ${family} ${PT_LAYERS})
  endif()
  target_link_libraries(${name} PRIVATE pager_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120 ${PT_PROPERTIES})
endfunction()

# Fails the configuration when a target that compiles code does not link
# pager_build_flags (the warnings, -Werror and the sanitizer and fuzzer flags).
function(pager_check_build_flags dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(kind ${target} TYPE)
    if(kind MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      get_target_property(libs ${target} LINK_LIBRARIES)
      if(NOT "pager_build_flags" IN_LIST libs)
        message(FATAL_ERROR "${target} does not link pager_build_flags: add "
                            "target_link_libraries(${target} PRIVATE pager_build_flags)")
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    pager_check_build_flags(${subdir})
  endforeach()
endfunction()
