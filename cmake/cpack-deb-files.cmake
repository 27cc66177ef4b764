# Run by cpack once the files are staged and before they are packed
# (CPACK_PRE_BUILD_SCRIPTS): what a Debian package holds beyond what
# `cmake --install` puts in place.
#
# - the programs stripped as dh_strip strips them (no .comment, no .note);
# - the manual pages and the README compressed with gzip -9n (no name or
#   time stamp, so the same bytes every time): Debian's policy asks it of
#   manual pages, and of documents over 4 kB;
# - /usr/share/doc/versiculator/copyright, the license in Debian's
#   machine-readable form, and changelog.Debian.gz, the package's history
#   (packaging/deb/), whose newest entry must be the version being packed.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(_usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(_doc "${_usr}/share/doc/${CPACK_PACKAGE_NAME}")
set(_deb "${CPACK_VERSICULATOR_DEB_FILES}")

function(_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "cpack-deb-files: ${command} failed")
  endif()
endfunction()

# The programs: every ELF file of bin/ and libexec/.
file(GLOB_RECURSE _programs "${_usr}/bin/*" "${_usr}/libexec/*")
foreach(program ${_programs})
  file(READ ${program} _magic LIMIT 4 HEX)
  if(_magic STREQUAL "7f454c46")
    _run(${CPACK_VERSICULATOR_STRIP} --remove-section=.comment --remove-section=.note ${program})
  endif()
endforeach()

# The manual pages and the README.
file(GLOB_RECURSE _pages "${_usr}/share/man/man[1-9]/*.[1-9]")
if(NOT _pages)
  message(FATAL_ERROR "cpack-deb-files: no manual page under ${_usr}")
endif()
foreach(file ${_pages} ${_doc}/README.md)
  _run(gzip -9nf ${file})
endforeach()

# The copyright and the changelog.
file(STRINGS "${_deb}/changelog" _first LIMIT_COUNT 1)
set(_version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
if(NOT _first MATCHES "^${CPACK_PACKAGE_NAME} \\(([^)]*)\\) " OR NOT CMAKE_MATCH_1 STREQUAL _version)
  message(FATAL_ERROR "cpack-deb-files: the newest entry of packaging/deb/changelog is '${_first}', "
                      "not version ${_version}: add an entry for it")
endif()
file(COPY_FILE "${_deb}/copyright" "${_doc}/copyright")
file(COPY_FILE "${_deb}/changelog" "${_doc}/changelog.Debian")
file(CHMOD "${_doc}/copyright" "${_doc}/changelog.Debian" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
_run(gzip -9nf "${_doc}/changelog.Debian")
