# Checked builds.
#   QUILLON_SANITIZE=ON  every library, program and test is built with AddressSanitizer
#                        and UndefinedBehaviorSanitizer; any report ends the process with
#                        an error, so a test that triggers one fails.
#   QUILLON_FUZZ=ON      also builds the libFuzzer targets of tests/fuzz (clang only); the
#                        libraries then carry the fuzzer's coverage instrumentation too.
# ./setup.sh asan builds both into build-asan/ with clang; see the README.
option(QUILLON_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUILLON_FUZZ "Build the libFuzzer targets of tests/fuzz (needs clang)" OFF)

if(QUILLON_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "QUILLON_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

if(QUILLON_SANITIZE)
  set(quillon_sanitizers address,undefined)
  if(QUILLON_FUZZ)
    # Coverage for the fuzzer in everything the targets link; the suite runs unchanged.
    set(quillon_compile_sanitizers ${quillon_sanitizers},fuzzer-no-link)
  else()
    set(quillon_compile_sanitizers ${quillon_sanitizers})
  endif()
  add_compile_options(-fsanitize=${quillon_compile_sanitizers} -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${quillon_sanitizers})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Qt is not built with the sanitizer: its classes' type information lives in its own
    # libraries, so the dynamic-type check would report every Qt object we touch.
    add_compile_options(-fno-sanitize=vptr)
  endif()
elseif(QUILLON_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
