# Writes the web edition's site folder (cmake -P): the page, the terminal
# widget's files, the license, the player's guide, and a service worker that
# caches all of them, next to the module (nerok.js, nerok.wasm) that the
# build has already put there.
#   -DSOURCE=<source folder> -DNPM=<folder of npm ci> -DSITE=<site folder>
cmake_minimum_required(VERSION 3.20)

set(widget ${NPM}/node_modules/@xterm)
set(copies
    # from                                    to (in the site)
    "${widget}/xterm/lib/xterm.mjs"           xterm/xterm.mjs
    "${widget}/xterm/css/xterm.css"           xterm/xterm.css
    "${widget}/xterm/LICENSE"                 xterm/LICENSE.txt
    "${widget}/addon-fit/lib/addon-fit.mjs"   xterm/addon-fit.mjs
    "${widget}/addon-fit/LICENSE"             xterm/addon-fit-LICENSE.txt
    "${SOURCE}/LICENSE"                       LICENSE.txt
    "${SOURCE}/doc/guide.de.md"               guide.de.md)
file(GLOB_RECURSE page RELATIVE ${SOURCE}/web/page ${SOURCE}/web/page/*)
foreach(file IN LISTS page)
  list(APPEND copies "${SOURCE}/web/page/${file}" ${file})
endforeach()

set(files nerok.js nerok.wasm)
list(LENGTH copies count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET copies ${i} from)
  list(GET copies ${j} to)
  if(NOT EXISTS "${from}")
    message(FATAL_ERROR "web edition: ${from} is missing")
  endif()
  get_filename_component(folder "${SITE}/${to}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${from}" "${SITE}/${to}" ONLY_IF_DIFFERENT)
  list(APPEND files ${to})
endforeach()
list(SORT files)

# Files of an earlier build that the site no longer has.
file(GLOB_RECURSE present RELATIVE ${SITE} ${SITE}/*)
foreach(file IN LISTS present)
  if(NOT file IN_LIST files AND NOT file STREQUAL "service_worker.js")
    file(REMOVE "${SITE}/${file}")
  endif()
endforeach()

# The cache name: a digest of every file's name and content, so that any
# change to the site makes browsers fetch all of it anew.
set(digests "")
foreach(file IN LISTS files)
  file(SHA256 "${SITE}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)
set(NEROK_CACHE_NAME "nerok-${version}")

set(NEROK_SITE_FILES "  './',\n")
foreach(file IN LISTS files)
  string(APPEND NEROK_SITE_FILES "  '${file}',\n")
endforeach()
configure_file(${SOURCE}/web/service_worker.js.in ${SITE}/service_worker.js @ONLY)
