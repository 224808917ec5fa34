# Writes the web edition's site folder (cmake -P): the page, the terminal
# widget's files, the license, the player's guide in German and in English,
# the English catalog, and a service worker that caches all of them, next
# to the module (nerok.js, nerok.wasm) that the build has already put there.
#   -DSOURCE=<source folder> -DNPM=<folder of npm ci> -DSITE=<site folder>
#   -DCATALOG=<the compiled English catalog>
cmake_minimum_required(VERSION 3.20)

# The English guide is the README's sections "First steps" and "Playing
# well", up to the section after them, with their headings raised to the
# top level as in the German guide.
file(READ ${SOURCE}/README.md readme)
string(FIND "${readme}" "\n## First steps\n" begin)
string(FIND "${readme}" "\n## Playing well\n" second)
if(begin LESS 0 OR second LESS begin)
  message(FATAL_ERROR "web edition: README.md has no section \"## First steps\" "
                      "followed by \"## Playing well\"")
endif()
math(EXPR begin "${begin} + 1")
math(EXPR second "${second} + 1")
string(SUBSTRING "${readme}" ${second} -1 rest)
string(FIND "${rest}" "\n## " end)
if(end GREATER 0)
  math(EXPR end "${second} + ${end} - ${begin}")
  string(SUBSTRING "${readme}" ${begin} ${end} guide)
else()
  string(SUBSTRING "${readme}" ${begin} -1 guide)
endif()
string(REGEX REPLACE "(^|\n)## " "\\1# " guide "${guide}")
get_filename_component(work ${SITE} DIRECTORY)
set(english_guide ${work}/guide.en.md)
file(WRITE ${english_guide}.new "${guide}")
file(COPY_FILE ${english_guide}.new ${english_guide} ONLY_IF_DIFFERENT)
file(REMOVE ${english_guide}.new)

set(widget ${NPM}/node_modules/@xterm)
set(copies
    # from                                    to (in the site)
    "${widget}/xterm/lib/xterm.mjs"           xterm/xterm.mjs
    "${widget}/xterm/css/xterm.css"           xterm/xterm.css
    "${widget}/xterm/LICENSE"                 xterm/LICENSE.txt
    "${widget}/addon-fit/lib/addon-fit.mjs"   xterm/addon-fit.mjs
    "${widget}/addon-fit/LICENSE"             xterm/addon-fit-LICENSE.txt
    "${widget}/addon-unicode11/lib/addon-unicode11.mjs" xterm/addon-unicode11.mjs
    "${widget}/addon-unicode11/LICENSE"       xterm/addon-unicode11-LICENSE.txt
    "${SOURCE}/LICENSE"                       LICENSE.txt
    "${SOURCE}/doc/guide.de.md"               guide.de.md
    "${english_guide}"                        guide.en.md
    "${CATALOG}"                              nerok.en.mo)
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

# The English catalog and guide are cached only for a player who asks for
# English (service_worker.js.in).
set(on_demand guide.en.md nerok.en.mo)
set(NEROK_SITE_FILES "  './',\n")
set(NEROK_SITE_ON_DEMAND "")
foreach(file IN LISTS files)
  if(file IN_LIST on_demand)
    string(APPEND NEROK_SITE_ON_DEMAND "  '${file}',\n")
  else()
    string(APPEND NEROK_SITE_FILES "  '${file}',\n")
  endif()
endforeach()
configure_file(${SOURCE}/web/service_worker.js.in ${SITE}/service_worker.js @ONLY)
