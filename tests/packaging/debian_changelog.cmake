# Checks the script that writes CHANGELOG.md as a Debian changelog:
#   cmake -DSCRIPT=<debian_changelog.cmake> -DSAMPLES=<this folder>
#         -DFOLDER=<scratch folder> [-DPARSER=<dpkg-parsechangelog>] -P debian_changelog.cmake
# The sample must come out as written down, dated right, and readable by
# dpkg when it is there; headings and entries it cannot take must fail the
# build with a message that names the fault.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})

# Runs the script on input; sets status, output and errors in the caller.
function(write_changelog input output)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=4107546061
                          ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DPACKAGE=sample
                          "-DMAINTAINER=A Maintainer <a@example.org>" -P ${SCRIPT}
                  RESULT_VARIABLE status
                  ERROR_VARIABLE errors)
  set(status ${status} PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

# The sample: sections, items over several lines, a line filled to the last
# column, a word longer than a line, characters that CMake lists treat
# specially, leap days, and an undated release dated by SOURCE_DATE_EPOCH.
set(written ${FOLDER}/sample_changelog)
write_changelog(${SAMPLES}/sample_changelog.md ${written})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the sample was refused:\n${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${written}
                        ${SAMPLES}/sample_changelog.debian
                RESULT_VARIABLE differs)
if(differs)
  file(READ ${written} text)
  message(FATAL_ERROR "the sample came out otherwise than sample_changelog.debian:\n${text}")
endif()
if(PARSER)
  execute_process(COMMAND ${PARSER} -l ${written} --all
                  RESULT_VARIABLE status
                  OUTPUT_QUIET
                  ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "dpkg-parsechangelog does not take the sample:\n${errors}")
  endif()
endif()

# What the script refuses, and the words its message must hold.
set(refused_1 "## Unreleased\n- A change.\n")
set(message_1 "a release heading is")
set(refused_2 "## 1.0.0 - 2026-02-29\n- A change.\n")
set(message_2 "2026-02-29 is no day of the calendar")
set(refused_3 "## 1.0.0 - 2026-2-1\n- A change.\n")
set(message_3 "2026-2-1 is no date of the form YYYY-MM-DD")
set(refused_4 "## 1.1.0 - 2026-12-13\n\n## 1.0.0 - 2026-01-01\n- A change.\n")
set(message_4 "the entry for 1.1.0 says nothing")
set(refused_5 "# Changelog\n\nNothing released yet.\n")
set(message_5 "has no release heading")
set(refused_6 "## 1.0.0 - 2026-01-01 24:00\n- A change.\n")
set(message_6 "24:00 is no time of day of the form HH:MM")
foreach(case RANGE 1 6)
  set(input ${FOLDER}/refused_${case}.md)
  file(WRITE ${input} "${refused_${case}}")
  write_changelog(${input} ${FOLDER}/refused_${case})
  if(status EQUAL 0)
    message(FATAL_ERROR "this was taken, but must be refused:\n${refused_${case}}")
  endif()
  string(REPLACE "\n" " " errors "${errors}")
  string(REGEX REPLACE " +" " " errors "${errors}")
  string(FIND "${errors}" "${message_${case}}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "refusing\n${refused_${case}}the message does not say "
                        "\"${message_${case}}\":\n${errors}")
  endif()
endforeach()
