# Writes CHANGELOG.md as the changelog of the Debian package:
#   cmake -DINPUT=<CHANGELOG.md> -DOUTPUT=<file> -DPACKAGE=<name>
#         "-DMAINTAINER=<Name <address>>" -P debian_changelog.cmake
#
# Every "## <version> - <YYYY-MM-DD>" heading starts an entry of that version
# and date; "## <version> - <YYYY-MM-DD> <HH:MM>" gives the time of day as
# well (UTC), for two releases on one day, since each entry of a Debian
# changelog must be newer than the one below it. A heading without a date is a release still being written: it is
# dated now (or at SOURCE_DATE_EPOCH) and goes to the distribution UNRELEASED.
# Each paragraph or "- " item becomes a "  * " item; a "### <title>" heading
# becomes the item "  * <title>:" with what follows as its "    - " items.
# Text is rewrapped to 78 columns. Anything above the first "##" is left out.
foreach(setting INPUT OUTPUT PACKAGE MAINTAINER)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "debian_changelog.cmake needs -D${setting}=...")
  endif()
endforeach()

set(width 78)

# Appends the words of text to the variable out, wrapped to width columns:
# the first line starts with first, the others with next.
function(append_wrapped out text first next)
  string(REGEX REPLACE "[ \t]+" ";" words "${text}")
  set(result "${${out}}")
  set(line "${first}")
  set(line_has_word OFF)
  foreach(word IN LISTS words)
    if(word STREQUAL "")
      continue()
    endif()
    string(LENGTH "${line} ${word}" longer)
    if(line_has_word AND longer GREATER width)
      string(APPEND result "${line}\n")
      set(line "${next}${word}")
    elseif(line_has_word)
      string(APPEND line " ${word}")
    else()
      string(APPEND line "${word}")
    endif()
    set(line_has_word ON)
  endforeach()
  string(APPEND result "${line}\n")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
function(days_since_epoch out year month day)
  # The year counted from March, so that a leap day ends it.
  set(y ${year})
  if(month LESS_EQUAL 2)
    math(EXPR y "${year} - 1")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR year_of_era "${y} - ${era} * 400")
  math(EXPR shifted_month "(${month} + 9) % 12")
  math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
       "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

# The date line's form, "Sun, 13 Dec 2026 00:00:00 +0000", of a day and a
# time of day ("HH:MM", or empty for midnight) or, with no day given, of now;
# string(TIMESTAMP) formats SOURCE_DATE_EPOCH when set.
set(source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
function(changelog_date out date time)
  set(ENV{SOURCE_DATE_EPOCH} "${source_date_epoch}")
  if(NOT date STREQUAL "")
    if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
      message(FATAL_ERROR "${INPUT}: ${date} is no date of the form YYYY-MM-DD")
    endif()
    days_since_epoch(days ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
    math(EXPR seconds "${days} * 86400")
    if(NOT time STREQUAL "")
      if(NOT time MATCHES "^([01][0-9]|2[0-3]):([0-5][0-9])$")
        message(FATAL_ERROR "${INPUT}: ${time} is no time of day of the form HH:MM")
      endif()
      # Leading zeros are no octal in CMake's arithmetic.
      math(EXPR seconds "${seconds} + ${CMAKE_MATCH_1} * 3600 + ${CMAKE_MATCH_2} * 60")
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${seconds})
    # A day past the month's end would have moved on to the next month.
    string(TIMESTAMP same_date "%Y-%m-%d" UTC)
    if(NOT same_date STREQUAL date)
      message(FATAL_ERROR "${INPUT}: ${date} is no day of the calendar")
    endif()
  endif()
  string(TIMESTAMP formatted "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(${out} "${formatted}" PARENT_SCOPE)
endfunction()

file(READ "${INPUT}" text)
# Lines as a list: the list's own separators, brackets and escapes are kept
# out of it.
string(ASCII 1 semicolon_mark)
string(ASCII 2 open_mark)
string(ASCII 3 close_mark)
string(ASCII 4 backslash_mark)
string(REPLACE "\\" "${backslash_mark}" text "${text}")
string(REPLACE ";" "${semicolon_mark}" text "${text}")
string(REPLACE "[" "${open_mark}" text "${text}")
string(REPLACE "]" "${close_mark}" text "${text}")
string(REPLACE "\r" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
list(APPEND lines "")

set(changelog "")
set(entry_open OFF)
set(entry_body "")
set(item "")
set(in_section OFF)

# Adds the item being read to the entry.
macro(finish_item)
  string(STRIP "${item}" item)
  if(NOT item STREQUAL "")
    if(in_section)
      append_wrapped(entry_body "${item}" "    - " "      ")
    else()
      append_wrapped(entry_body "${item}" "  * " "    ")
    endif()
  endif()
  set(item "")
endmacro()

# Adds the entry being read to the changelog.
macro(finish_entry)
  finish_item()
  if(entry_open)
    if(entry_body STREQUAL "")
      message(FATAL_ERROR "${INPUT}: the entry for ${entry_version} says nothing")
    endif()
    changelog_date(formatted "${entry_date}" "${entry_time}")
    if(entry_date STREQUAL "")
      set(distribution UNRELEASED)
    else()
      set(distribution unstable)
    endif()
    string(APPEND changelog "${PACKAGE} (${entry_version}) ${distribution}; urgency=medium\n\n"
                            "${entry_body}\n -- ${MAINTAINER}  ${formatted}\n\n")
  endif()
  set(entry_body "")
  set(in_section OFF)
endmacro()

foreach(line IN LISTS lines)
  if(line MATCHES "^## ")
    finish_entry()
    if(NOT line MATCHES "^## +([0-9][0-9A-Za-z.+~]*)( +- +([0-9-]+)( +([0-9:]+))?)? *$")
      message(FATAL_ERROR "${INPUT}: a release heading is \"## <version>\" or "
                          "\"## <version> - <YYYY-MM-DD>[ <HH:MM>]\", not: ${line}")
    endif()
    set(entry_open ON)
    set(entry_version "${CMAKE_MATCH_1}")
    set(entry_date "${CMAKE_MATCH_3}")
    set(entry_time "${CMAKE_MATCH_5}")
  elseif(NOT entry_open)
    continue()
  elseif(line MATCHES "^###+ +(.*)$")
    set(title "${CMAKE_MATCH_1}")
    finish_item()
    set(in_section OFF)
    append_wrapped(entry_body "${title}:" "  * " "    ")
    set(in_section ON)
  elseif(line MATCHES "^[ \t]*$")
    finish_item()
  elseif(line MATCHES "^[-*+] +(.*)$")
    finish_item()
    set(item "${CMAKE_MATCH_1}")
  else()
    string(APPEND item " ${line}")
  endif()
endforeach()
finish_entry()

if(changelog STREQUAL "")
  message(FATAL_ERROR "${INPUT} has no release heading \"## <version>\"")
endif()
string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")
string(REPLACE "${semicolon_mark}" ";" changelog "${changelog}")
string(REPLACE "${open_mark}" "[" changelog "${changelog}")
string(REPLACE "${close_mark}" "]" changelog "${changelog}")
string(REPLACE "${backslash_mark}" "\\" changelog "${changelog}")
file(WRITE "${OUTPUT}" "${changelog}")
