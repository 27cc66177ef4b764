# One library target per layer of the program, with the walls between them
# held by the build:
#
# - includes: a layer's headers are reached as "<folder>/<name>.h" only
#   through an include folder of its own (a link to its source folder in the
#   build tree), which a target sees only for itself and for the layers it
#   names in USES. Nothing else of the source tree is on the include path, so
#   an include of a layer above, or of one not named, does not compile.
# - symbols: a layer could still call into a layer it does not name through a
#   declaration of its own, which no include wall sees. The test
#   layer_symbols (tests/layers/symbols.sh) reads every layer's archive and
#   fails when a symbol a layer needs is defined by a layer it does not name.
#   It reads what the build made; nothing is compiled twice for it.
#
#   versiculator_layer(<target> DIR <folder> [AS <include name>] [USES <target>...])
#
# versiculator_layer_manifest() writes build/layers/manifest.txt, one line a
# layer: its target, its archive and the targets it names.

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

  string(JOIN " " uses ${L_USES})
  set_property(GLOBAL APPEND PROPERTY VERSICULATOR_LAYERS "${target} $<TARGET_FILE:${target}> ${uses}")
endfunction()

function(versiculator_layer_manifest)
  get_property(layers GLOBAL PROPERTY VERSICULATOR_LAYERS)
  string(JOIN "\n" content ${layers})
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layers/manifest.txt CONTENT "${content}\n")
endfunction()
