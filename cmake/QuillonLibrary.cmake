# quillon_add_library(<name> DIR <folder> [RECURSE] [LIBS <libs...>] [PRIVATE_LIBS <libs...>]
#                     [EXCLUDE <files...>])
# One static library per layer: every .cpp and .h of the folder (and, with RECURSE, of its
# sub-folders) except the program's main.cpp.
#
# Every library has an include root of its own, laid out at configure time under
# build/include/<name>, so that includes keep their spelling ("data/modDB.h"): with RECURSE a
# link named like the folder ("data") that points at the folder; without it a folder named like
# the source folder ("platform") holding a link to each of the library's own headers, so that
# the sub-folders of other libraries (platform/widgets, platform/dao) stay out of sight. A file
# sees its own library's root and the roots of what its library links, nothing else: a layer
# that includes a higher layer or another program does not compile.
#   LIBS        what the library's own headers include; its dependants see it as well
#   PRIVATE_LIBS  what only the library's sources use
function(quillon_add_library name)
  cmake_parse_arguments(Q "RECURSE" "DIR" "LIBS;PRIVATE_LIBS;EXCLUDE" ${ARGN})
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
  if(Q_RECURSE)
    quillon_include_root(${name} ${Q_DIR} root)
  else()
    quillon_header_root(${name} ${Q_DIR} root)
  endif()
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${Q_LIBS} PRIVATE ${Q_PRIVATE_LIBS})
endfunction()

# quillon_header_root(<name> <folder> <out-var>): lays out build/include/<name>/<folder's path
# in the source tree> as a folder with a link to each header directly in the folder (none of its
# sub-folders) and returns build/include/<name>. Links of headers that are gone are removed.
function(quillon_header_root name folder out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  set(dir ${root}/${rel})
  if(IS_SYMLINK ${dir})
    file(REMOVE ${dir}) # the link to the whole folder of an older layout; never followed
  endif()
  file(MAKE_DIRECTORY ${dir})
  file(GLOB old ${dir}/*)
  foreach(link IN LISTS old)
    if(IS_SYMLINK ${link})
      file(REMOVE ${link})
    endif()
  endforeach()
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(file ${header} NAME)
    file(CREATE_LINK ${header} ${dir}/${file} SYMBOLIC)
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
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
