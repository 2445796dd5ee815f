# cmake -DSOURCE_DIR=<tree> -P LayerCheck.cmake
# Fails when a file of a library includes a header of a higher layer or of another program,
# climbs out of its folder with "../", or when one of the outside effects that only the
# replaceable services of platform/ may call appears outside platform/. The layers, lowest
# first: platform/dao, platform/picture and platform/files, the headless platform, then core and
# the screen kit's platform part (platform/widgets) beside each other, then common (the screen
# kit) and data beside each other (neither includes the other), print, then the programs, each
# on its own. The headless libraries (the platform below platform/widgets, core, data) never
# include a header of platform/widgets nor a widget, dialog or printer header of Qt. The picture
# converter tavirel uses platform/picture and platform/files only.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<source tree> -P LayerCheck.cmake")
endif()

set(programs quillon pagewright reports varadazo tavirel)
set(rank_platform/dao 0)
set(rank_platform/picture 0)
set(rank_platform/files 0)
set(rank_platform 1)
set(rank_core 2)
set(rank_platform/widgets 2)
set(rank_common 3)
set(rank_data 3)
set(rank_print 4)
foreach(p IN LISTS programs)
  set(rank_${p} 5)
endforeach()
# Libraries that may include only the layers listed, whatever their rank.
set(uses_tavirel platform/picture platform/files)
# Libraries without widgets: neither the screen kit's platform part nor a widget header.
set(headless platform/dao platform/picture platform/files platform core data)

# The library a path in the tree belongs to: platform/dao, platform/picture, platform/files,
# platform/widgets or the first folder of the path.
function(layer_of path out)
  if(path MATCHES "^platform/(dao|picture|files|widgets)/")
    set(${out} "platform/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# What only platform/ may use: message boxes, file dialogs, outside processes, the system
# locale, the clock and the mounted drives go through the replaceable services; settings are
# the profile files of platform/, never Qt's own settings store.
set(only_platform
  "QMessageBox" "QFileDialog" "QProcess[^A-Za-z0-9_]" "QLocale::system" "QDateTime::currentDateTime"
  "QDate::currentDate" "QTime::currentTime" "QSettings" "QStorageInfo" "QDir::drives")
# What the layers without widgets never include.
set(no_widgets "<QtWidgets/" "<QtPrintSupport/" "<QWidget>" "<QApplication>" "<QDialog>"
  "<QFileDialog>" "<QMessageBox>" "<QPrinter>" "<QPrintDialog>" "<QPrinterInfo>")

set(failures "")
set(checked 0)
foreach(top platform core common data print ${programs})
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${top}/*.h ${SOURCE_DIR}/${top}/*.cpp)
  foreach(file IN LISTS files)
    math(EXPR checked "${checked} + 1")
    layer_of("${file}" own)
    file(READ ${SOURCE_DIR}/${file} text)
    string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[^\"]+\"" includes "${text}")
    foreach(inc IN LISTS includes)
      string(REGEX REPLACE ".*\"([^\"]+)\"" "\\1" header "${inc}")
      if(header MATCHES "(^|/)\\.\\./")
        list(APPEND failures "${file}: includes \"${header}\" from outside its folder")
        continue()
      endif()
      layer_of("${header}" theirs)
      if(theirs STREQUAL "" OR theirs STREQUAL own)
        continue()
      endif()
      if(theirs STREQUAL "platform/widgets" AND own IN_LIST headless)
        list(APPEND failures "${file}: includes \"${header}\" of the screen kit, which ${own} does not link")
        continue()
      endif()
      if(NOT DEFINED rank_${theirs})
        continue() # not a library of ours (a test or a tool is never included)
      endif()
      if(DEFINED uses_${own} AND NOT theirs IN_LIST uses_${own})
        list(APPEND failures "${file}: includes \"${header}\", which ${own} does not use")
      elseif(NOT rank_${theirs} LESS rank_${own})
        if(theirs IN_LIST programs AND own IN_LIST programs)
          list(APPEND failures "${file}: includes \"${header}\" of another program")
        elseif(rank_${theirs} EQUAL rank_${own})
          list(APPEND failures "${file}: includes \"${header}\" of a layer beside its own")
        else()
          list(APPEND failures "${file}: includes \"${header}\" of a higher layer")
        endif()
      endif()
    endforeach()
    if(NOT own MATCHES "^platform")
      foreach(pattern IN LISTS only_platform)
        if(text MATCHES "${pattern}")
          string(REGEX REPLACE "\\[.*" "" shown "${pattern}")
          list(APPEND failures "${file}: uses ${shown}, which only platform/ may use")
        endif()
      endforeach()
    endif()
    if(own IN_LIST headless)
      foreach(header IN LISTS no_widgets)
        string(FIND "${text}" "#include ${header}" at)
        if(at GREATER_EQUAL 0)
          list(APPEND failures "${file}: includes ${header}, a widget header")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/CheckReport.cmake)
report_check(${checked} "${failures}" "layer fault(s)"
  "files keep to their layers")
