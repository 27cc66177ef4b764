# Read by cpack for each package it makes (CPACK_PROJECT_CONFIG_FILE).
# The Debian package needs a build made for it:
# - configured for /usr: the programs and manual pages name the data folder
#   and the import tool of the prefix the build was configured for, and the
#   package puts everything under /usr;
# - with Debian's hardening flags (cmake/hardening.cmake);
# - with lectern linked dynamically (not VERSICULATOR_STATIC), as Debian's
#   policy asks.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(_configure "-DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX} -DCMAKE_BUILD_TYPE=Release \
-DVERSICULATOR_HARDENING=ON")
  if(NOT CPACK_VERSICULATOR_CONFIGURED_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
    message(FATAL_ERROR "versiculator: this build is configured for the prefix "
                        "'${CPACK_VERSICULATOR_CONFIGURED_PREFIX}', but the Debian package installs under "
                        "'${CPACK_PACKAGING_INSTALL_PREFIX}': configure it with ${_configure}")
  endif()
  if(NOT CPACK_VERSICULATOR_HARDENING)
    message(FATAL_ERROR "versiculator: this build is not hardened, and the Debian package must be: "
                        "configure it with ${_configure}")
  endif()
  if(CPACK_VERSICULATOR_STATIC)
    message(FATAL_ERROR "versiculator: this build links lectern statically, which a Debian package must not: "
                        "configure it with -DVERSICULATOR_STATIC=OFF")
  endif()
endif()
