# quillon_add_library(<name> DIR <folder> [RECURSE] LIBS <libs...> [EXCLUDE <files...>])
# One static library per layer: every .cpp and .h of the folder (and, with RECURSE,
# of its sub-folders) except the program's main.cpp.
function(quillon_add_library name)
  cmake_parse_arguments(Q "RECURSE" "DIR" "LIBS;EXCLUDE" ${ARGN})
  if(Q_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${Q_DIR}/*.cpp ${Q_DIR}/*.h)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${Q_DIR}/*.cpp ${Q_DIR}/*.h)
  endif()
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  foreach(ex IN LISTS Q_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${Q_LIBS})
endfunction()

# quillon_add_program(<name> LIBS <libs...>): a small main.cpp over its library,
# built into the program folder.
function(quillon_add_program name)
  cmake_parse_arguments(Q "" "" "LIBS" ${ARGN})
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${Q_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUILLON_PROGRAM_DIR})
endfunction()
