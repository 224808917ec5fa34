# Writes the catalog template of the game's texts:
#   cmake -DXGETTEXT=<xgettext> -DSOURCE_DIR=<source folder> -DOUTPUT=<file.pot> -P template.cmake
# Every text passed to tr() or trIn() (with its context) or marked with N_()
# in src/ is a message; a
# comment that begins with "TRANSLATORS:" right above it goes along. The
# sources are Latin-1; the template is UTF-8. Only file names are noted,
# not line numbers, so the template changes only when the texts do. No
# text is a C format, though a per cent sign before a letter may look like
# one ("5% der"): every message is marked no-c-format, so that msgfmt does
# not ask the translation for the same "% d".
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
list(SORT sources)
execute_process(COMMAND ${XGETTEXT} --language=C++ --from-code=ISO-8859-1
                        --keyword= --keyword=tr --keyword=N_ --keyword=trIn:1c,2
                        --flag=tr:1:no-c-format --flag=N_:1:no-c-format
                        --flag=trIn:2:no-c-format
                        --add-comments=TRANSLATORS:
                        --add-location=file --package-name=nerok
                        "--copyright-holder=The Nerok developers"
                        --msgid-bugs-address=nerok@example.org
                        --output=${OUTPUT} ${sources}
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
