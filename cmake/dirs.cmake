# Where the installed files go, the version, and the installed data folder.
# Included before the programs, so that their targets can use these too:
#
#   VERSICULATOR_VERSION     the version of the programs and the package
#   VERSICULATOR_DATADIR     <prefix>/share/versiculator, the installed data
#                            folder the programs look in last (absolute)
#   VERSICULATOR_LIBEXECDIR  libexec/versiculator, where the import tool goes
#                            (relative to the prefix)
include(GNUInstallDirs)

# The version: the project's own when project() names one, else the one that
# `lectern --version` prints, so that the two cannot disagree.
if(PROJECT_VERSION)
  set(VERSICULATOR_VERSION ${PROJECT_VERSION})
else()
  set(_versiculator_cli ${PROJECT_SOURCE_DIR}/lectern/shell/cli.cpp)
  file(STRINGS ${_versiculator_cli} _versiculator_line REGEX "\"lectern [0-9]+(\\.[0-9]+)*\"")
  string(REGEX MATCH "lectern ([0-9]+(\\.[0-9]+)*)" _versiculator_match "${_versiculator_line}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "cmake/dirs.cmake: no version: project() names none and ${_versiculator_cli} "
                        "holds no \"lectern X.Y\" string")
  endif()
  set(VERSICULATOR_VERSION ${CMAKE_MATCH_1})
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_versiculator_cli})
endif()

set(VERSICULATOR_DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/versiculator)
set(VERSICULATOR_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/versiculator)
