# Run by CPack on its staging tree before it packs it: every manual page (of
# every language) and the changelog are compressed with gzip -9n (no name or
# time stamp in the header, so the package is the same from one build to the
# next).
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.[1-9]")
list(FILTER pages INCLUDE REGEX "/man/([^/]+/)?man[1-9]/[^/]+$")
if(NOT pages)
  message(FATAL_ERROR "no manual page in ${CPACK_TEMPORARY_INSTALL_DIRECTORY} to compress")
endif()
file(GLOB_RECURSE changelogs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/changelog")
list(FILTER changelogs INCLUDE REGEX "/doc/[^/]+/changelog$")
if(NOT changelogs)
  message(FATAL_ERROR "no changelog in ${CPACK_TEMPORARY_INSTALL_DIRECTORY} to compress")
endif()
foreach(file IN LISTS pages changelogs)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endforeach()
