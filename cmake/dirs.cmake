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
# `lectern --version` prints (the string "lectern X.Y" in lectern's sources,
# wherever it lives), so that the two cannot disagree.
if(PROJECT_VERSION)
  set(VERSICULATOR_VERSION ${PROJECT_VERSION})
else()
  file(GLOB_RECURSE _versiculator_sources ${PROJECT_SOURCE_DIR}/lectern/*.cpp ${PROJECT_SOURCE_DIR}/lectern/*.h)
  set(VERSICULATOR_VERSION)
  foreach(_versiculator_file ${_versiculator_sources})
    file(STRINGS ${_versiculator_file} _versiculator_line REGEX "\"lectern [0-9]+(\\.[0-9]+)*")
    if(_versiculator_line)
      string(REGEX MATCH "\"lectern ([0-9]+(\\.[0-9]+)*)" _versiculator_match "${_versiculator_line}")
      set(VERSICULATOR_VERSION ${CMAKE_MATCH_1})
      set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_versiculator_file})
      break()
    endif()
  endforeach()
  if(NOT VERSICULATOR_VERSION)
    message(FATAL_ERROR "cmake/dirs.cmake: no version: project() names none, and no source under lectern/ "
                        "holds the \"lectern X.Y\" that lectern --version prints")
  endif()
endif()

set(VERSICULATOR_DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/versiculator)
set(VERSICULATOR_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/versiculator)
