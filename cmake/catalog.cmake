# The English catalog. The German texts in the sources are the message ids;
# po/en.po holds their English, po/nerok.pot the template that xgettext
# makes of the sources. msgfmt compiles po/en.po into the build folder as
# share/locale/en/LC_MESSAGES/nerok.mo, where the game finds it when it runs
# from the build folder, and it is installed where gettext looks for it.
include(GNUInstallDirs)

find_program(NEROK_MSGFMT msgfmt)
find_program(NEROK_XGETTEXT xgettext)
find_program(NEROK_MSGCMP msgcmp)
set(NEROK_BUILD_LOCALEDIR ${CMAKE_CURRENT_BINARY_DIR}/share/locale)
set(nerok_catalog ${NEROK_BUILD_LOCALEDIR}/en/LC_MESSAGES/nerok.mo)

# The game looks for the installed catalog here.
target_compile_definitions(nerok PRIVATE NEROK_LOCALEDIR="${CMAKE_INSTALL_FULL_LOCALEDIR}")

if(NEROK_MSGFMT)
  add_custom_command(OUTPUT ${nerok_catalog}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${NEROK_BUILD_LOCALEDIR}/en/LC_MESSAGES
                     COMMAND ${NEROK_MSGFMT} --check -o ${nerok_catalog}
                             ${CMAKE_CURRENT_SOURCE_DIR}/po/en.po
                     DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/po/en.po
                     COMMENT "Compiling the English catalog"
                     VERBATIM)
  add_custom_target(nerok_catalog ALL DEPENDS ${nerok_catalog})
  add_dependencies(nerok nerok_catalog)
  install(FILES ${nerok_catalog} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/en/LC_MESSAGES
          COMPONENT game)
  install(FILES ${nerok_catalog} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/en/LC_MESSAGES
          COMPONENT debian_game EXCLUDE_FROM_ALL)
else()
  message(STATUS "msgfmt not found: the game is built without its English catalog "
                 "(Debian: gettext)")
endif()

# cmake --build build --target nerok_template writes po/nerok.pot afresh
# from the sources; a test compares the committed one with a fresh one.
if(NEROK_XGETTEXT)
  add_custom_target(nerok_template
                    COMMAND ${CMAKE_COMMAND} -DXGETTEXT=${NEROK_XGETTEXT}
                            -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
                            -DOUTPUT=${CMAKE_CURRENT_SOURCE_DIR}/po/nerok.pot
                            -P ${CMAKE_CURRENT_SOURCE_DIR}/po/template.cmake
                    VERBATIM)
endif()
