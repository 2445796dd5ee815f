find_package(GTest REQUIRED)
include(GoogleTest)

# quillon_add_tests(LIBS <libs...>): every *_test.cpp of the calling folder becomes one
# test binary linked with the given libraries and the test support library. Every test
# runs headless and with its own temporary home.
function(quillon_add_tests)
  cmake_parse_arguments(Q "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(src IN LISTS tests)
    get_filename_component(base ${src} NAME_WE)
    set(target "test_${prefix}_${base}")
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${Q_LIBS} testsupport GTest::gtest GTest::gmock)
    target_compile_definitions(${target} PRIVATE
      QUILLON_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      QUILLON_PROGRAM_DIR="${QUILLON_PROGRAM_DIR}")
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=*.debug=false"
      TEST_PREFIX "${prefix}.")
  endforeach()
endfunction()
