# What `cmake --install` puts where, the Debian package (`cpack -G DEB` in a
# Release build configured with -DCMAKE_INSTALL_PREFIX=/usr
# -DVERSICULATOR_HARDENING=ON), and the tests of the manual pages, the
# installed tree and the package. Included at the end of the top-level
# CMakeLists.txt, after the programs; cmake/dirs.cmake before them.
#
#   <prefix>/bin/lectern, titlepic, versiculator-import
#   <prefix>/libexec/versiculator/swordimport       (built only with libsword)
#   <prefix>/share/man/man1/lectern.1, titlepic.1, versiculator-import.1
#   <prefix>/share/versiculator/TITLE.PCX           (the title picture, made by mkpcx)
#   <prefix>/share/doc/versiculator/README.md
#   <prefix>/share/bash-completion/completions/lectern, <prefix>/share/zsh/vendor-completions/_lectern
#
# The Debian package holds these with the manual pages and the README
# gzipped, and adds /usr/share/doc/versiculator/copyright and
# changelog.Debian.gz (cmake/cpack-deb-files.cmake, from packaging/deb/).
#
# versiculator-import and its manual page come with swordimport: without the
# tool the command could do nothing.

# --- the files the build fills in: manual pages and the import command
set(SWORDIMPORT_PATH ${CMAKE_INSTALL_PREFIX}/${VERSICULATOR_LIBEXECDIR}/swordimport)
if(IS_ABSOLUTE ${VERSICULATOR_LIBEXECDIR})
  set(SWORDIMPORT_PATH ${VERSICULATOR_LIBEXECDIR}/swordimport)
endif()
file(RELATIVE_PATH SWORDIMPORT_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${SWORDIMPORT_PATH})

set(VERSICULATOR_MAN_PAGES lectern titlepic)
if(TARGET swordimport)
  list(APPEND VERSICULATOR_MAN_PAGES versiculator-import)
endif()
foreach(page lectern titlepic versiculator-import)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.1 ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/tools/versiculator-import ${PROJECT_BINARY_DIR}/scripts/versiculator-import
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                      WORLD_EXECUTE)

# --- the install rules
install(TARGETS lectern titlepic RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET swordimport)
  install(TARGETS swordimport RUNTIME DESTINATION ${VERSICULATOR_LIBEXECDIR})
  install(PROGRAMS ${PROJECT_BINARY_DIR}/scripts/versiculator-import DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
foreach(page ${VERSICULATOR_MAN_PAGES})
  install(FILES ${PROJECT_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${VERSICULATOR_TITLE_PCX} DESTINATION ${CMAKE_INSTALL_DATADIR}/versiculator)
# Completion of lectern's options, books and Bibles, where bash-completion
# and Debian's zsh look for them.
install(FILES ${PROJECT_SOURCE_DIR}/completions/lectern.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME lectern)
install(FILES ${PROJECT_SOURCE_DIR}/completions/_lectern DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

# --- the Debian package
set(VERSICULATOR_MAINTAINER "Versiculator maintainers <maintainers@users.noreply.c-seed-1a5b6bda.example>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME versiculator)
set(CPACK_PACKAGE_VERSION ${VERSICULATOR_VERSION})
set(CPACK_PACKAGE_VENDOR Versiculator)
set(CPACK_PACKAGE_CONTACT ${VERSICULATOR_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scripture reader and word search for the terminal")
# The long description, in lines short enough for the control file.
set(CPACK_PACKAGE_DESCRIPTION [=[Versiculator reads and searches the Bible on an 80x25 colour text screen in
the terminal. From one menu you open any book at a typed reference and page
through it, search a range of books for one word, for all words of a list,
for any word of a list or for required plus optional words, browse the
matches, and append verses to a text file. The same search works from the
command line (lectern --search), one verse a line.

The package holds lectern (the reader and word search), titlepic (shows a
320x200 PCX title picture on the terminal) and versiculator-import, which puts
an installed SWORD Bible module, such as the King James Version of
sword-text-kjv, into the book files that lectern reads. Every SWORD Bible
installed on the machine is imported into /var/lib/versiculator when the
package is installed, and again whenever a SWORD module is added or removed.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs are stripped by cmake/cpack-deb-files.cmake, as dh_strip does.
set(CPACK_STRIP_FILES OFF)
set(CPACK_VERSICULATOR_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VERSICULATOR_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 2) # with an entry in packaging/deb/changelog
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS sword-text-kjv)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The package needs a build made for it (cmake/cpack-options.cmake): for
# /usr, whose files name the data folder and the import tool as configured;
# hardened; lectern linked dynamically.
set(CPACK_VERSICULATOR_CONFIGURED_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_VERSICULATOR_HARDENING ${VERSICULATOR_HARDENING})
set(CPACK_VERSICULATOR_STATIC ${VERSICULATOR_STATIC})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-options.cmake)
# The maintainer scripts: the installed SWORD Bibles imported into
# VERSICULATOR_STATEDIR on installation and whenever a SWORD module comes or
# goes (a file trigger), removed on purge.
foreach(script postinst postrm triggers)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/deb/${script} ${PROJECT_BINARY_DIR}/deb/${script} @ONLY)
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/deb/postinst ${PROJECT_BINARY_DIR}/deb/postrm
                                       ${PROJECT_BINARY_DIR}/deb/triggers)
# The programs stripped, the manual pages and README compressed, the
# copyright and changelog of packaging/deb/ added.
set(CPACK_VERSICULATOR_DEB_FILES ${PROJECT_SOURCE_DIR}/packaging/deb)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack-deb-files.cmake)
include(CPack)

# --- the tests
if(VERSICULATOR_TESTS)
  # Every manual page, as written and as configured, renders without a warning.
  set(_pages)
  foreach(page lectern titlepic versiculator-import)
    list(APPEND _pages ${PROJECT_SOURCE_DIR}/man/${page}.1 ${PROJECT_BINARY_DIR}/man/${page}.1)
  endforeach()
  add_test(NAME man_render COMMAND bash ${PROJECT_SOURCE_DIR}/tests/man/render.sh ${_pages})
  set_tests_properties(man_render PROPERTIES TIMEOUT 60 LABELS package)

  # The options of `lectern --help` and those of lectern(1) are the same.
  add_test(NAME man_help_options COMMAND bash ${PROJECT_SOURCE_DIR}/tests/man/help_options.sh $<TARGET_FILE:lectern>
                                         ${PROJECT_SOURCE_DIR}/man/lectern.1)
  set_tests_properties(man_help_options PROPERTIES TIMEOUT 60 LABELS package)

  # `cmake --install` into a scratch prefix puts every file in place, and nothing else.
  if(TARGET swordimport)
    set(_with_import 1)
  else()
    set(_with_import 0)
  endif()
  add_test(NAME install_tree COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/install.sh ${CMAKE_COMMAND}
                                     ${PROJECT_BINARY_DIR} ${_with_import} ${VERSICULATOR_DATADIR})
  set_tests_properties(install_tree PROPERTIES TIMEOUT 120 LABELS package)

  # The Debian package named by $VERSICULATOR_DEB (tools/test.sh builds one); skipped without it.
  add_test(NAME package_deb COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/package.sh)
  set_tests_properties(package_deb PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 LABELS package)

  # That package installed, given a SWORD module and its removal, removed and
  # purged, in a throwaway root that the test makes and removes (root only).
  add_test(NAME package_lifecycle COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/lifecycle.sh)
  set_tests_properties(package_lifecycle PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77 LABELS package)
endif()
