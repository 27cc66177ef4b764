# Read by cpack for each package it makes (CPACK_PROJECT_CONFIG_FILE).
# The programs and manual pages name the data folder and the import tool of
# the prefix the build was configured for, so a Debian package, which puts
# everything under /usr, needs a build configured with that prefix.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_VERSICULATOR_CONFIGURED_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
  message(FATAL_ERROR "versiculator: this build is configured for the prefix "
                      "'${CPACK_VERSICULATOR_CONFIGURED_PREFIX}', but the Debian package installs under "
                      "'${CPACK_PACKAGING_INSTALL_PREFIX}': configure it with "
                      "-DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX} -DCMAKE_BUILD_TYPE=Release")
endif()
