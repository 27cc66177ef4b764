# Debian's hardening flags, for the Debian package's build (cpack refuses a
# package without them; cmake/cpack-options.cmake). Included before the
# programs, so that every program and tool is built with them:
#
#   -DVERSICULATOR_HARDENING=ON   the flags of `dpkg-buildflags` with every
#                                 hardening feature on (hardening=+all, which
#                                 adds -z now to Debian's default set):
#                                 _FORTIFY_SOURCE, the stack protector,
#                                 -Wformat -Werror=format-security, -z relro
#                                 -z now; and PIE, asked of CMake itself.
#
# The optimisation and debug levels stay those of the build type (-O3 for
# Release): the -O2 and -g of dpkg-buildflags are left out. Settings of the
# environment that dpkg-buildflags reads (DEB_BUILD_MAINT_OPTIONS after
# hardening=+all, DEB_CXXFLAGS_APPEND ...) still apply.
option(VERSICULATOR_HARDENING "Build with Debian's hardening flags from dpkg-buildflags (the Debian package)" OFF)

if(NOT VERSICULATOR_HARDENING)
  return()
endif()
if(VERSICULATOR_SANITIZE)
  message(FATAL_ERROR "VERSICULATOR_HARDENING and VERSICULATOR_SANITIZE do not go together: "
                      "_FORTIFY_SOURCE checks what the sanitizers check, in their way")
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(FATAL_ERROR "VERSICULATOR_HARDENING needs dpkg-buildflags (Debian package dpkg-dev)")
endif()

# _versiculator_buildflags(VAR KIND): the flags of KIND (CPPFLAGS, CXXFLAGS,
# LDFLAGS) as a list, without -O and -g.
function(_versiculator_buildflags var kind)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
                          ${DPKG_BUILDFLAGS} --get ${kind}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g[0-9]*)$")
  set(${var} ${flags} PARENT_SCOPE)
endfunction()

_versiculator_buildflags(_cppflags CPPFLAGS)
_versiculator_buildflags(_cxxflags CXXFLAGS)
_versiculator_buildflags(_ldflags LDFLAGS)
add_compile_options(${_cppflags} ${_cxxflags})
add_link_options(${_ldflags})

# Position-independent executables, asked for whatever the compiler's default.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

list(JOIN _cppflags " " _cppflags)
list(JOIN _cxxflags " " _cxxflags)
list(JOIN _ldflags " " _ldflags)
message(STATUS "Hardening (dpkg-buildflags): ${_cppflags} ${_cxxflags}, PIE; linking with ${_ldflags}")
