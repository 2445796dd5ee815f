# quillon_add_library(<name> DIR <folder> [RECURSE] [LIBS <libs...>] [PRIVATE_LIBS <libs...>]
#                     [HEADERS_OF <libs...>] [EXCLUDE <files...>])
# One static library per layer: every .cpp and .h of the folder (and, with RECURSE, of its
# sub-folders) except the program's main.cpp.
#
# Every library has an include root of its own, laid out at configure time under
# build/include/<name>: a link named like the folder ("data", "platform/dao") that points at
# the folder, so that includes keep their spelling ("data/modDB.h"). A file sees its own
# library's root and the roots of what its library links, nothing else: a layer that
# includes a higher layer or another program does not compile.
#   LIBS        what the library's own headers include; its dependants see it as well
#   PRIVATE_LIBS  what only the library's sources use
#   HEADERS_OF  libraries whose headers and code are used without what they bring along
#               (the data layer reads common's records but never sees Qt Widgets)
function(quillon_add_library name)
  cmake_parse_arguments(Q "RECURSE" "DIR" "LIBS;PRIVATE_LIBS;HEADERS_OF;EXCLUDE" ${ARGN})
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
  quillon_include_root(${name} ${Q_DIR} root)
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${Q_LIBS} PRIVATE ${Q_PRIVATE_LIBS})
  foreach(lib IN LISTS Q_HEADERS_OF)
    target_include_directories(${name} PUBLIC ${CMAKE_BINARY_DIR}/include/${lib})
    target_link_libraries(${name} PRIVATE $<LINK_ONLY:${lib}>)
  endforeach()
endfunction()

# quillon_include_root(<name> <folder> <out-var>): lays out build/include/<name>/<folder's
# path in the source tree> as a link to the folder and returns build/include/<name>.
function(quillon_include_root name folder out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${folder} ${root}/${rel} SYMBOLIC)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# quillon_add_program(<name> LIBS <libs...>): a small main.cpp over its library,
# built into the program folder.
function(quillon_add_program name)
  cmake_parse_arguments(Q "" "" "LIBS" ${ARGN})
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${Q_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUILLON_PROGRAM_DIR})
endfunction()
