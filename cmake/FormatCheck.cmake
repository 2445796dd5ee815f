# cmake -DSOURCE_DIR=<tree> -DCLANG_FORMAT=<clang-format> -P FormatCheck.cmake
# Fails when a C++ file of the tree is not laid out as .clang-format says. The rules are those
# of clang-format 14 (Debian 12's); another major version lays some lines out differently, so
# with another version the check says so and is skipped.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -DCLANG_FORMAT=<program> -P FormatCheck.cmake")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "version 14\\.")
  message(STATUS "SKIP: the layout rules are kept with clang-format 14; this is ${version}")
  return()
endif()

set(files "")
foreach(top platform core common data print quillon pagewright reports varadazo tavirel tools tests bench)
  file(GLOB_RECURSE found ${SOURCE_DIR}/${top}/*.h ${SOURCE_DIR}/${top}/*.cpp)
  list(APPEND files ${found})
endforeach()
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no files found under ${SOURCE_DIR}")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${files}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  string(REGEX MATCHALL "[^\n]*: error: [^\n]*" lines "${out}")
  set(shown "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error:.*" "" file "${line}")
    list(APPEND shown "${file}")
  endforeach()
  list(REMOVE_DUPLICATES shown)
  list(LENGTH shown n)
  list(JOIN shown "\n  " listed)
  message(FATAL_ERROR "${n} file(s) not laid out as .clang-format says "
    "(clang-format -i <file> lays one out):\n  ${listed}")
endif()
message(STATUS "${count} files laid out as .clang-format says")
