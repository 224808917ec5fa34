# Install rules and the Debian package. Only the game is installed: its
# binary, its manual pages and its documents, never tests or benchmarks.
include(GNUInstallDirs)

set(NEROK_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR}
    CACHE STRING "Folder for the game's binary, relative to the install prefix")

# Components: "game" is the binary where NEROK_INSTALL_BINDIR says,
# "documents" the manual pages and texts. The Debian package takes the
# binary from "debian_game" instead, which puts it in games as Debian does
# for every game; a plain cmake --install leaves that component out.
install(TARGETS nerok RUNTIME DESTINATION ${NEROK_INSTALL_BINDIR} COMPONENT game)
install(TARGETS nerok RUNTIME DESTINATION games COMPONENT debian_game EXCLUDE_FROM_ALL)
install(FILES man/nerok.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT documents)
install(FILES man/de/nerok.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man6 COMPONENT documents)
install(FILES README.md CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT documents)

set(CPACK_PACKAGE_NAME nerok)
set(CPACK_PACKAGE_VENDOR "Nerok developers")
set(CPACK_PACKAGE_CONTACT "Nerok developers <nerok@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based space adventure for the text terminal")
set(CPACK_PACKAGE_INSTALL_DIRECTORY nerok)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Nerok developers <nerok@example.org>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The long description; cpack puts the summary above it and indents it as
# the control file wants, an empty line parting the paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Nerok is a single-player space adventure played in German with single keys.
Pick one of eight ships, name your captain, ship and first officer, and
command the ship through hyperspace jumps, scans, fights, boardings and
conversations with the crews you meet. Collect ten dimension capsules to
open the jump to the final enemy and beat it to win.

The game runs in any text terminal, with colours where the terminal has
them, and saves to a plain text file.")

# One package of the components that the generator takes (see the file).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_components.cmake)
include(CPack)
