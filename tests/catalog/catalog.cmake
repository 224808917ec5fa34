# Checks the English catalog against the sources:
#   cmake -DXGETTEXT=<xgettext> -DMSGFMT=<msgfmt> -DMSGCMP=<msgcmp> -DSOURCE_DIR=<source folder>
#         -DWORK_DIR=<scratch folder> -P catalog.cmake
# The committed template must be the one xgettext makes of the sources now,
# so a text added, changed or removed without the template fails here; and
# po/en.po must translate every message of the template, no more, none of
# them fuzzy.

set(failures "")
set(catalog ${SOURCE_DIR}/po/en.po)
set(template ${SOURCE_DIR}/po/nerok.pot)
file(MAKE_DIRECTORY ${WORK_DIR})

# The messages of a template, without its header, which dates it and
# differs between versions of xgettext.
function(read_template file out)
  file(READ ${file} text)
  string(FIND "${text}" "\n\n" header_end)
  string(SUBSTRING "${text}" ${header_end} -1 messages)
  set(${out} "${messages}" PARENT_SCOPE)
endfunction()
execute_process(COMMAND ${CMAKE_COMMAND} -DXGETTEXT=${XGETTEXT} -DSOURCE_DIR=${SOURCE_DIR}
                        -DOUTPUT=${WORK_DIR}/nerok.pot -P ${SOURCE_DIR}/po/template.cmake
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the template could not be made")
endif()
read_template(${WORK_DIR}/nerok.pot fresh)
read_template(${template} committed)
if(NOT fresh STREQUAL committed)
  execute_process(COMMAND diff -u ${template} ${WORK_DIR}/nerok.pot OUTPUT_VARIABLE difference)
  string(APPEND failures
         "po/nerok.pot is not the template of the sources now; run "
         "'cmake --build <build> --target nerok_template' and translate what is new in po/en.po:\n"
         "${difference}\n")
endif()

# Every message translated, none fuzzy: msgfmt counts them.
execute_process(COMMAND ${MSGFMT} --check --statistics -o ${WORK_DIR}/nerok.mo ${catalog}
                RESULT_VARIABLE status
                ERROR_VARIABLE statistics)
string(STRIP "${statistics}" statistics)
if(NOT status EQUAL 0 OR NOT statistics MATCHES "^[0-9]+ translated messages\\.$")
  string(APPEND failures "msgfmt on po/en.po: status ${status}, ${statistics}\n")
endif()

# The same messages as the template: none missing, none left over.
execute_process(COMMAND ${MSGCMP} ${catalog} ${template}
                RESULT_VARIABLE status
                OUTPUT_VARIABLE compared
                ERROR_VARIABLE compared)
if(NOT status EQUAL 0 OR NOT compared STREQUAL "")
  string(APPEND failures "po/en.po and po/nerok.pot differ in their messages:\n${compared}\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
