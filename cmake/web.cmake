# The web edition: the same game compiled to WebAssembly, and the folder of
# static files that serves it (build-web/site). Configured with emcmake, in
# place of the native targets:
#   emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-web

# The game uses exceptions (InputEnded), which Emscripten leaves out unless
# asked for, at compile and at link time.
foreach(library nerok_console nerok_game nerok_navigation nerok_combat nerok_communication
                nerok_finale nerok_places nerok_command_line)
  get_target_property(type ${library} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    target_compile_options(${library} PRIVATE -fexceptions)
  endif()
endforeach()

set(NEROK_SITE ${CMAKE_CURRENT_BINARY_DIR}/site)

add_executable(nerok_web src/web_main.cpp src/web/browser_page.cpp src/web/browser_keeper.cpp
               src/web/browser_recording.cpp src/recorded_saves.cpp)
target_link_libraries(nerok_web PRIVATE nerok_places nerok_command_line)
target_compile_options(nerok_web PRIVATE -fexceptions)
set_target_properties(nerok_web PROPERTIES OUTPUT_NAME nerok SUFFIX .js
                                           RUNTIME_OUTPUT_DIRECTORY ${NEROK_SITE})
target_link_options(nerok_web PRIVATE
  -fexceptions
  # Every wait of the game suspends it until a promise of the page settles.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=16384
  # A factory, createNerok(settings), so that the page can start a new game
  # in a fresh instance without a reload.
  -sMODULARIZE -sEXPORT_NAME=createNerok -sENVIRONMENT=web,node
  -sALLOW_MEMORY_GROWTH
  # The page calls main itself (ccall, async), so that a failure after any
  # wait still reaches it.
  -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS,ccall
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free)

# An optimised link runs Emscripten's JavaScript tools, which need Debian's
# node modules when the node on the path is not Debian's own.
if(EXISTS /usr/share/nodejs/acorn)
  set(node_path /usr/share/nodejs)
  if(DEFINED ENV{NODE_PATH})
    set(node_path "${node_path}:$ENV{NODE_PATH}")
  endif()
  set_property(TARGET nerok_web PROPERTY CXX_LINKER_LAUNCHER
                                         ${CMAKE_COMMAND} -E env NODE_PATH=${node_path})
endif()

# The terminal widget, pinned in web/package-lock.json, installed in the
# build folder and never in the sources.
find_program(NEROK_NPM npm REQUIRED)
set(npm_folder ${CMAKE_CURRENT_BINARY_DIR}/npm)
set(npm_stamp ${npm_folder}/node_modules/.package-lock.json)
file(MAKE_DIRECTORY ${npm_folder})
add_custom_command(
  OUTPUT ${npm_stamp}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/package.json
          ${CMAKE_CURRENT_SOURCE_DIR}/web/package-lock.json ${npm_folder}
  COMMAND ${NEROK_NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${npm_folder}
  DEPENDS web/package.json web/package-lock.json
  COMMENT "Installing the terminal widget with npm ci"
  VERBATIM)

# The English catalog, compiled as for the terminal game; the page fetches
# it only for a game in English.
find_program(NEROK_MSGFMT msgfmt REQUIRED)
set(NEROK_WEB_CATALOG ${CMAKE_CURRENT_BINARY_DIR}/nerok.en.mo)
add_custom_command(
  OUTPUT ${NEROK_WEB_CATALOG}
  COMMAND ${NEROK_MSGFMT} --check -o ${NEROK_WEB_CATALOG} ${CMAKE_CURRENT_SOURCE_DIR}/po/en.po
  DEPENDS po/en.po
  COMMENT "Compiling the English catalog for the web edition"
  VERBATIM)

# The page's own files and the site's service worker, whose cache name
# changes with the content of every file it caches.
file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/page/*
     ${CMAKE_CURRENT_SOURCE_DIR}/web/page/icons/*)
add_custom_command(
  OUTPUT ${NEROK_SITE}/service_worker.js
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR} -DNPM=${npm_folder}
          -DSITE=${NEROK_SITE} -DCATALOG=${NEROK_WEB_CATALOG}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_site.cmake
  DEPENDS nerok_web ${npm_stamp} ${page_files} web/service_worker.js.in cmake/web_site.cmake
          ${NEROK_WEB_CATALOG} LICENSE doc/guide.de.md README.md
  COMMENT "Writing the web edition's site to ${NEROK_SITE}"
  VERBATIM)
add_custom_target(nerok_site ALL DEPENDS ${NEROK_SITE}/service_worker.js)
