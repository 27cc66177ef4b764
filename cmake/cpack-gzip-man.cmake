# Run by cpack once the files are staged and before they are packed
# (CPACK_PRE_BUILD_SCRIPTS): a Debian package holds its manual pages
# compressed, with gzip -9n (no name or time stamp, so the same bytes every time).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
file(GLOB_RECURSE _pages "${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man[1-9]/*.[1-9]")
if(NOT _pages)
  message(FATAL_ERROR "cpack-gzip-man: no manual page under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(page ${_pages})
  execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "cpack-gzip-man: gzip ${page} failed")
  endif()
endforeach()
