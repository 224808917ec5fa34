# Runs the game binary the way CI can, with standard input not a terminal,
# and checks its exit status and what it wrote. Used by the replay tests in
# CMakeLists.txt:
#
#   cmake -DBINARY=... -DARGS=a|b -DENV=NAME=value|... -DSTATUS=n
#         -DSTDOUT=text|... -DSTDERR=text|... [-DLEAVES_NOTHING=TRUE]
#         -DFOLDER=dir -P run_binary.cmake
#
# Lists are separated by |. The binary runs in German unless ENV sets the
# language. Every text of STDOUT and STDERR must appear in
# that output; STDOUT=- means the binary must write nothing there. It runs
# in FOLDER, made afresh and removed afterwards; with LEAVES_NOTHING the
# binary must leave no file there (no save.txt, for one).

foreach(list ARGS ENV STDOUT STDERR)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
# The language comes from ENV alone, never from the caller's settings.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=LANGUAGE --unset=LC_ALL --unset=LC_MESSAGES
          --unset=LANG ${ENV} "${BINARY}" ${ARGS}
  WORKING_DIRECTORY "${FOLDER}"
  INPUT_FILE /dev/null
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status
  TIMEOUT 60)

set(failures "")
if(NOT "${status}" STREQUAL "${STATUS}")
  string(APPEND failures "exit status ${status}, expected ${STATUS}\n")
endif()
if(STDOUT STREQUAL "-")
  if(NOT out STREQUAL "")
    string(APPEND failures "expected nothing on standard output\n")
  endif()
else()
  foreach(text IN LISTS STDOUT)
    string(FIND "${out}" "${text}" at)
    if(at EQUAL -1)
      string(APPEND failures "not on standard output: ${text}\n")
    endif()
  endforeach()
endif()
foreach(text IN LISTS STDERR)
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    string(APPEND failures "not on standard error: ${text}\n")
  endif()
endforeach()
if(LEAVES_NOTHING)
  file(GLOB left RELATIVE "${FOLDER}" "${FOLDER}/*" "${FOLDER}/.*")
  if(left)
    string(APPEND failures "left in the folder it ran in: ${left}\n")
  endif()
endif()
file(REMOVE_RECURSE "${FOLDER}")

if(failures)
  string(LENGTH "${out}" length)
  if(length GREATER 2000)
    math(EXPR from "${length} - 2000")
    string(SUBSTRING "${out}" ${from} -1 out)
  endif()
  message(FATAL_ERROR "${failures}--- standard error:\n${err}--- end of standard output:\n${out}")
endif()
