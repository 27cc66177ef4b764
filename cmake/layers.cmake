# One library target per layer of the program, with the walls between them
# held by the build:
#
# - includes: a layer's headers are reached as "<folder>/<name>.h" only
#   through an include folder of its own (a link to its source folder in the
#   build tree), which a target sees only for itself and for the layers it
#   names in USES. Nothing else of the source tree is on the include path, so
#   an include of a layer above, or of one not named, does not compile.
# - symbols: with VERSICULATOR_LAYER_CHECK each layer is also linked as a
#   shared library against the shared libraries of the layers it names and
#   nothing else, with every symbol required to be defined
#   (-Wl,--no-undefined), so a call into a layer not named does not link.
#
#   versiculator_layer(<target> DIR <folder> [AS <include name>] [USES <target>...])

option(VERSICULATOR_LAYER_CHECK "Link each layer also as a shared library that may use only what it names" ON)

function(versiculator_layer target)
  cmake_parse_arguments(L "" "DIR;AS" "USES" ${ARGN})
  get_filename_component(dir ${L_DIR} ABSOLUTE)
  if(NOT L_AS)
    get_filename_component(L_AS ${dir} NAME)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")

  set(inc ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${inc})
  file(CREATE_LINK ${dir} ${inc}/${L_AS} SYMBOLIC)

  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${inc})
  # PRIVATE: a layer's users see its headers, not those of the layers below it.
  target_link_libraries(${target} PRIVATE ${L_USES})

  if(VERSICULATOR_LAYER_CHECK AND NOT VERSICULATOR_SANITIZE)
    add_library(${target}_check SHARED ${sources})
    target_include_directories(${target}_check PUBLIC ${inc})
    set(checks)
    foreach(u ${L_USES})
      list(APPEND checks ${u}_check)
    endforeach()
    target_link_libraries(${target}_check PRIVATE ${checks})
    target_link_options(${target}_check PRIVATE -Wl,--no-undefined)
    set_target_properties(${target}_check PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layers/check)
  endif()
endfunction()
