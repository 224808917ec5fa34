# Formats one manual page with man's warnings on:
#   cmake -DMAN=<man> -DPAGE=<page> -DNEROK_VERSION=<version> -P manual_page.cmake
# Any warning, a page that does not format, a missing section or a title
# line without the game's version fails.
file(STRINGS ${PAGE} title REGEX "^\\.TH ")
if(NOT title MATCHES "\"nerok ${NEROK_VERSION}\"")
  message(FATAL_ERROR "${PAGE}: the .TH line does not name nerok ${NEROK_VERSION}: ${title}")
endif()
set(ENV{MANWIDTH} 80)
set(ENV{MANPAGER} cat)
set(ENV{LC_ALL} C.UTF-8)
execute_process(COMMAND ${MAN} --warnings -l ${PAGE}
                RESULT_VARIABLE status
                OUTPUT_VARIABLE page
                ERROR_VARIABLE warnings)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "man could not format ${PAGE} (status ${status}):\n${warnings}")
endif()
if(NOT warnings STREQUAL "")
  message(FATAL_ERROR "man warns about ${PAGE}:\n${warnings}")
endif()
# The usual sections, under their German names in the German page.
if(PAGE MATCHES "/de/")
  set(sections NAME "ÜBERSICHT" BESCHREIBUNG TIPPS OPTIONEN UMGEBUNGSVARIABLEN DATEIEN
               EXIT-STATUS BEISPIELE URHEBERRECHT "SIEHE AUCH")
else()
  set(sections NAME SYNOPSIS DESCRIPTION HINTS OPTIONS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES
               COPYRIGHT "SEE ALSO")
endif()
foreach(section IN LISTS sections)
  if(NOT page MATCHES "\n${section}\n")
    message(FATAL_ERROR "${PAGE} has no section ${section}")
  endif()
endforeach()
