# The end of a source check run as a script: fails when no file was checked or when there are
# failures (listed one a line after `heading`), else says `passed` with the number of files.
function(report_check checked failures heading passed)
  if(checked EQUAL 0)
    message(FATAL_ERROR "no files found under ${SOURCE_DIR}")
  endif()
  if(failures)
    list(LENGTH failures count)
    list(JOIN failures "\n  " shown)
    message(FATAL_ERROR "${count} ${heading}:\n  ${shown}")
  endif()
  message(STATUS "${checked} ${passed}")
endfunction()
