find_package(GTest REQUIRED)
include(GoogleTest)

# quillon_add_tests(LIBS <libs...>): every *_test.cpp of the calling folder becomes one
# test binary linked with the given libraries and the test support library. Every test
# runs headless and with its own temporary home. HEADLESS: the tests of a layer without widgets
# (core, data, the headless platform) link the headless test support and main only, so that
# no Qt Widgets comes into their binaries. NO_LEAK_CHECK names test files (without
# .cpp) whose binaries run without the leak checker of the sanitizer build; each caller says why.
# PREFIX names the tests' CTest prefix (default: the folder below tests/, "/" as "_"), so that a
# group of tests can be run alone by its name.
# SOURCES takes the named test files instead of every *_test.cpp, TARGET names the binary of a
# single one, DEPENDS names targets built before the binaries (the program folder), and SCALES
# runs the tests once per screen scale factor (QT_SCALE_FACTOR), each under the prefix
# "<prefix>.scale<factor without its point>".
function(quillon_add_tests)
  cmake_parse_arguments(Q "HEADLESS" "PREFIX;TARGET" "LIBS;NO_LEAK_CHECK;SOURCES;DEPENDS;SCALES" ${ARGN})
  if(Q_SOURCES)
    list(TRANSFORM Q_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE tests)
  else()
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  if(Q_PREFIX)
    set(prefix "${Q_PREFIX}")
  endif()
  foreach(src IN LISTS tests)
    get_filename_component(base ${src} NAME_WE)
    set(target "test_${prefix}_${base}")
    if(Q_TARGET)
      set(target "${Q_TARGET}")
    endif()
    add_executable(${target} ${src})
    if(Q_DEPENDS)
      add_dependencies(${target} ${Q_DEPENDS})
    endif()
    if(Q_HEADLESS)
      target_link_libraries(${target} PRIVATE ${Q_LIBS} testmain_headless GTest::gtest GTest::gmock)
    else()
      target_link_libraries(${target} PRIVATE ${Q_LIBS} testmain GTest::gtest GTest::gmock)
    endif()
    target_compile_definitions(${target} PRIVATE
      QUILLON_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      QUILLON_PROGRAM_DIR="${QUILLON_PROGRAM_DIR}")
    # The test discovery passes one variable through (a list would be split into properties);
    # the headless platform is also the test main's default.
    set(env "QT_QPA_PLATFORM=offscreen")
    if(base IN_LIST Q_NO_LEAK_CHECK)
      set(env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:detect_stack_use_after_return=0:strict_string_checks=1")
    endif()
    # A test that hangs ends after 15 minutes as failed, instead of holding up the whole run.
    if(Q_SCALES)
      foreach(scale IN LISTS Q_SCALES)
        string(REPLACE "." "" tag "${scale}")
        # The test main makes the platform headless.
        gtest_discover_tests(${target}
          DISCOVERY_MODE PRE_TEST
          PROPERTIES ENVIRONMENT "QT_SCALE_FACTOR=${scale}" TIMEOUT 900
          TEST_PREFIX "${prefix}.scale${tag}.")
      endforeach()
    else()
      gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900
        TEST_PREFIX "${prefix}.")
    endif()
  endforeach()
endfunction()
