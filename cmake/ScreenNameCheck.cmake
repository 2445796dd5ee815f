# cmake -DSOURCE_DIR=<tree> -P ScreenNameCheck.cmake
# Fails when a screen name is written as a string literal instead of a constant of
# common/ScreenNames.h: a literal passed to a function of the form stack that takes a screen
# name, or any "frm..." literal in the libraries' and the tests' code. A misspelt constant does not compile;
# a misspelt literal would compile and end the program with "Error Form Loop" (in a test, it
# would open or look for a wrong screen). The tests are checked as the libraries are.
# Comments are not checked. The help topic table keys its rows by name and is exempt, as are
# the names of the tests' stand-in screens, which no program has.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<source tree> -P ScreenNameCheck.cmake")
endif()

set(exempt common/ScreenNames.h common/HelpTopics.cpp tests/support/StandInNames.h)
# The functions whose first argument is a screen name.
set(takes_name
  RegisterForm UnregisterForm IsFormRegistered CreateRegisteredForm FindLoadedForm
  PushForm GoToForm CallForm CallFormOverCurrent FindFormInStack RegisterReturnHandler
  HelpTopicFor CreateFormByName)
list(JOIN takes_name "|" functions)
# A first argument that begins with a string literal, bare or wrapped.
set(space "[ \t\r\n]*")
set(literal_start
  "${space}((QStringLiteral|QLatin1String(View)?|QString(::fromLatin1|::fromUtf8)?)${space}\\(${space})?(u8|u|L)?\"")
set(call_rule "(^|[^A-Za-z0-9_])(${functions})[ \t]*\\(${literal_start}")
set(name_rule "\"frm[A-Z][A-Za-z0-9_]*\"")

set(failures "")
set(checked 0)
foreach(top core common data print quillon pagewright reports varadazo tavirel tests)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${top}/*.h ${SOURCE_DIR}/${top}/*.cpp)
  foreach(file IN LISTS files)
    if(file IN_LIST exempt)
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(READ ${SOURCE_DIR}/${file} text)
    # One list element per line: the semicolons and brackets of the code must not split or
    # join them.
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    set(code "")
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      string(REGEX REPLACE "//.*" "" line "${line}")
      string(REGEX MATCH "${name_rule}" name "${line}")
      if(name)
        list(APPEND failures "${file}:${number}: screen name ${name} written as a literal")
      endif()
      string(APPEND code "${line}\n")
    endforeach()
    # Calls may spread over lines: the whole file, without comments, at once.
    string(REGEX MATCHALL "${call_rule}[^\n]*" calls "${code}")
    foreach(call IN LISTS calls)
      string(STRIP "${call}" call)
      list(APPEND failures "${file}: a literal passed as a screen name: ${call}")
    endforeach()
  endforeach()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/CheckReport.cmake)
report_check(${checked} "${failures}" "screen name fault(s); use the constants of common/ScreenNames.h"
  "files name their screens by constants")
