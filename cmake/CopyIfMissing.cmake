# cmake -DSRC=<file> -DDST=<file> -P CopyIfMissing.cmake
# What the user owns is laid out once and never overwritten by a rebuild.
if(NOT EXISTS "${DST}")
  configure_file("${SRC}" "${DST}" COPYONLY)
endif()
