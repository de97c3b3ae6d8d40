# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on its staging folder before it makes the package, as Debian's own helpers
# treat a package's files: every directory gets the mode 755, whatever umask it was made
# under (files have modes of their own from install()), and the program is stripped of its
# symbols and of the compiler's .comment and .note sections.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(directories "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
foreach(path IN LISTS staged)
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    list(APPEND directories "${path}")
  endif()
endforeach()
file(CHMOD ${directories} DIRECTORY_PERMISSIONS
     OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
execute_process(COMMAND "${CPACK_CALC_STRIP}" --strip-unneeded --remove-section=.comment --remove-section=.note
                        "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/calculator"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot strip the program: ${status}")
endif()
