# Install rules and the Debian package. Only the game is installed: its
# binary, its manual pages and its documents, never tests or benchmarks.
include(GNUInstallDirs)

set(NEROK_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR}
    CACHE STRING "Folder for the game's binary, relative to the install prefix")

# Components: "game" is the binary where NEROK_INSTALL_BINDIR says,
# "documents" the manual pages and texts. The Debian package takes
# "debian_game" and "debian_documents" instead: the binary in games, as
# Debian does for every game, and the documents as Debian wants them (see
# below). A plain cmake --install leaves those two out.
install(TARGETS nerok RUNTIME DESTINATION ${NEROK_INSTALL_BINDIR} COMPONENT game)
install(TARGETS nerok RUNTIME DESTINATION games COMPONENT debian_game EXCLUDE_FROM_ALL)
install(FILES man/nerok.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT documents)
install(FILES man/de/nerok.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man6 COMPONENT documents)
install(FILES README.md CHANGELOG.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT documents)

set(nerok_maintainer "Nerok developers <nerok@example.org>")

# The Debian package's documents: the manual pages compressed, the changelog
# in Debian's format made from CHANGELOG.md and compressed, and the license
# in Debian's machine-readable copyright file. gzip -9n compresses them
# without a time stamp, so that the same sources give the same package.
set(debian_folder ${CMAKE_CURRENT_BINARY_DIR}/debian)
set(debian_copyright ${debian_folder}/copyright)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n(.*)$")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) <year> <holder>\"")
endif()
set(nerok_copyright "${CMAKE_MATCH_1}")
# The license text as the copyright file holds it: every line indented by
# one blank, an empty line written as " .".
string(STRIP "${CMAKE_MATCH_2}" license)
string(REPLACE "\n" "\n " nerok_license_text " ${license}")
string(REPLACE "\n \n" "\n .\n" nerok_license_text "${nerok_license_text}")
configure_file(cmake/debian_copyright.in ${debian_copyright} @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

find_program(NEROK_GZIP gzip)
if(NEROK_GZIP)
  set(debian_changelog ${debian_folder}/changelog)
  add_custom_command(OUTPUT ${debian_changelog}
                     COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/CHANGELOG.md
                             -DOUTPUT=${debian_changelog} -DPACKAGE=${PROJECT_NAME}
                             -DMAINTAINER=${nerok_maintainer}
                             -P ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
                     DEPENDS CHANGELOG.md cmake/debian_changelog.cmake
                     COMMENT "Writing the Debian changelog from CHANGELOG.md"
                     VERBATIM)
  set(debian_documents)
  foreach(document changelog man/nerok.6 man/de/nerok.6)
    if(document STREQUAL "changelog")
      set(input ${debian_changelog})
    else()
      set(input ${PROJECT_SOURCE_DIR}/${document})
    endif()
    set(output ${debian_folder}/${document}.gz)
    add_custom_command(OUTPUT ${output}
                       COMMAND ${CMAKE_COMMAND} -DGZIP=${NEROK_GZIP} -DINPUT=${input}
                               -DOUTPUT=${output} -P ${PROJECT_SOURCE_DIR}/cmake/gzip_file.cmake
                       DEPENDS ${input} cmake/gzip_file.cmake
                       VERBATIM)
    list(APPEND debian_documents ${output})
  endforeach()
  add_custom_target(nerok_debian_documents ALL DEPENDS ${debian_documents})
  install(FILES ${debian_folder}/man/nerok.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
          COMPONENT debian_documents EXCLUDE_FROM_ALL)
  install(FILES ${debian_folder}/man/de/nerok.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man6
          COMPONENT debian_documents EXCLUDE_FROM_ALL)
  install(FILES README.md ${debian_folder}/changelog.gz ${debian_copyright}
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian_documents EXCLUDE_FROM_ALL)
else()
  message(STATUS "gzip not found: the Debian package cannot be made")
  install(CODE "message(FATAL_ERROR \"The Debian package needs gzip; install it and configure again.\")"
          COMPONENT debian_documents EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME nerok)
set(CPACK_PACKAGE_VENDOR "Nerok developers")
set(CPACK_PACKAGE_CONTACT "${nerok_maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based space adventure for the text terminal")
set(CPACK_PACKAGE_INSTALL_DIRECTORY nerok)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${nerok_maintainer}")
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
