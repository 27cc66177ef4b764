# Where the installed files go, the version, and the installed data folder.
# Included before the programs, so that their targets can use these too:
#
#   VERSICULATOR_VERSION     the version of the programs and the package
#   VERSICULATOR_DATADIR     <prefix>/share/versiculator, the installed data
#                            folder the programs look in last (absolute)
#   VERSICULATOR_STATEDIR    <localstatedir>/lib/versiculator, the system's data
#                            folder, which the Debian package fills with the
#                            Bibles installed on the machine (absolute; /var/lib/
#                            versiculator for the prefix /usr)
#   VERSICULATOR_BINDIR      <prefix>/bin, where the programs are installed
#                            (absolute; lectern tells by it whether it runs
#                            installed or from its build tree)
#   VERSICULATOR_LIBEXECDIR  libexec/versiculator, where the import tool goes
#                            (relative to the prefix)
include(GNUInstallDirs)

# The version: the project's own, which `lectern --version` prints too.
set(VERSICULATOR_VERSION ${PROJECT_VERSION})

set(VERSICULATOR_DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/versiculator)
set(VERSICULATOR_STATEDIR ${CMAKE_INSTALL_FULL_LOCALSTATEDIR}/lib/versiculator)
set(VERSICULATOR_BINDIR ${CMAKE_INSTALL_FULL_BINDIR})
set(VERSICULATOR_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/versiculator)
