# Runs the real binary with command-line arguments and checks its exit
# status, standard output and standard error:
#   cmake -DNEROK_BINARY=<nerok> -DNEROK_VERSION=<version> -P command_line.cmake
# None of these runs may start the game: its input is empty, so a game that
# started would end with status 1 and its intro on the output.

set(failures "")

# run(<name> <expected status> <stdout regex> <stderr regex> <argument>...)
# with the NAME=value settings in run_env added to the environment.
set(run_env "")
function(run name status out err)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LANGUAGE --unset=LC_ALL
                          --unset=LC_MESSAGES --unset=LANG ${run_env} ${NEROK_BINARY} ${ARGN}
                  INPUT_FILE /dev/null
                  RESULT_VARIABLE got_status
                  OUTPUT_VARIABLE got_out
                  ERROR_VARIABLE got_err
                  TIMEOUT 10)
  set(problems "")
  if(NOT got_status STREQUAL "${status}")
    string(APPEND problems "  status ${got_status}, expected ${status}\n")
  endif()
  if(NOT got_out MATCHES "${out}")
    string(APPEND problems "  stdout does not match ${out}:\n[${got_out}]\n")
  endif()
  if(NOT got_err MATCHES "${err}")
    string(APPEND problems "  stderr does not match ${err}:\n[${got_err}]\n")
  endif()
  if(problems)
    set(failures "${failures}nerok ${ARGN} (${name}):\n${problems}" PARENT_SCOPE)
  endif()
endfunction()

string(REPLACE "." "\\." version "${NEROK_VERSION}")
set(usage "^Aufruf: nerok .*NEROK_SEED.*NEROK_PAUSE_SCALE.*NEROK_SAVE.*NEROK_RECORD.*NO_COLOR.*LANGUAGE.*\n$")
set(hint "; siehe 'nerok --help'\n$")

run(help 0 "${usage}" "^$" --help)
run(help 0 "${usage}" "^$" -h)
run(version 0 "^nerok ${version}\n$" "^$" --version)
run(version 0 "^nerok ${version}\n$" "^$" -V)
run(unknown 2 "^$" "^nerok: unbekannte Option '--frobnicate'${hint}" --frobnicate)
run(argument 2 "^$" "^nerok: unerwartetes Argument 'spiel'${hint}" spiel)
run(missing-file 2 "^$" "^nerok: Option '--replay' braucht eine Datei${hint}" --replay)
run(version-extra 2 "^$" "^nerok: unerwartetes Argument 'extra'${hint}" --version extra)
run(after-options-end 2 "^$" "^nerok: unerwartetes Argument '--help'${hint}" -- --help)
run(resume-and-replay 2 "^$"
    "^nerok: '--resume' und '--replay' schliessen sich aus${hint}"
    --resume --replay a.rec)
# In English where the language settings ask for it.
set(run_env LANGUAGE=en)
run(help-in-english 0 "^Usage: nerok .*NEROK_SEED.*LANGUAGE.*\n$" "^$" --help)
run(unknown-in-english 2 "^$" "^nerok: unknown option '--frobnicate'; try 'nerok --help'\n$"
    --frobnicate)
set(run_env "")
# No kept game where the tests run: said before anything starts.
set(run_env NEROK_SAVE=no-such-folder/save.txt)
run(resume-without-a-kept-game 1 "^$"
    "^nerok: Es wurde kein unterbrochenes Spiel aufbewahrt \\(no-such-folder/save\\.txt\\.recovery fehlt\\)\\.\n$"
    --resume)
set(run_env "")

# Wrong settings: the help does not read them; a replay names a wrong pace
# once, before it looks at its file, and says nothing of the seed, which it
# takes from the recording.
set(run_env NEROK_PAUSE_SCALE=abc NEROK_SEED=abc)
run(help-with-wrong-settings 0 "${usage}" "^$" --help)
run(replay-with-wrong-settings 2 "^$"
    "^nerok: NEROK_PAUSE_SCALE='abc' is not a number from 0 to 1000; using the normal pace instead\nnerok: no-such\\.rec: cannot open it"
    --replay no-such.rec)
set(run_env "")

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
