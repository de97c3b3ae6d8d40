# SPDX-License-Identifier: GPL-3.0-or-later
# The version is CMake's project version; the manual page, the AppStream release and the
# package changelog must name the same one.
#   cmake -DVERSION=X.Y.Z -DDATA=DIR -P version_test.cmake
file(READ ${DATA}/calculator.1 manual)
file(READ ${DATA}/net.pairwisecalc.Calculator.metainfo.xml metainfo)
file(READ ${DATA}/changelog changelog)
string(REGEX MATCH "\n\\.TH CALCULATOR 1 [^ ]+ \"calculator ([^\"]+)\"" _ "${manual}")
set(found_manual "${CMAKE_MATCH_1}")
string(REGEX MATCH "<release version=\"([^\"]+)\"" _ "${metainfo}")
set(found_metainfo "${CMAKE_MATCH_1}")
string(REGEX MATCH "^calculator \\(([^)]+)\\)" _ "${changelog}")
set(found_changelog "${CMAKE_MATCH_1}")
set(failed FALSE)
foreach(place manual metainfo changelog)
  if(NOT found_${place} STREQUAL VERSION)
    message(SEND_ERROR "the ${place} names version '${found_${place}}', the project ${VERSION}")
    set(failed TRUE)
  endif()
endforeach()
if(NOT failed)
  message(STATUS "manual page, metainfo and changelog all name ${VERSION}")
endif()
