# Installation layout and the packages made from it with CPack:
#   Linux:   cpack -G DEB  -> bcdunpack_<version>_<arch>.deb
#   Windows: cpack -G ZIP  -> bcdunpack-<version>-win32.zip (win64 for x86_64)
# scripts/package.sh builds both into dist/.

set(BCD_PROGRAMS bcdunpack bcdpack bcdtool)
# Who answers for the package: its Maintainer field, the changelog's trailer
# and the copyright file's contact.
set(BCD_MAINTAINER "The bcdunpack developers <bcdunpack@bcdunpack.dev>"
    CACHE STRING "The package's maintainer, as Name <address>")

if(WIN32)
  # The zip is one flat folder: the programs beside a README and the licence
  # that Notepad shows right (CR LF line ends).
  configure_file(packaging/windows/README.txt README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS ${BCD_PROGRAMS} RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)
else()
  include(GNUInstallDirs)
  set(man_pages)
  foreach(program IN LISTS BCD_PROGRAMS)
    # man/NAME.1.in is a template (the version goes into the footer); the
    # page a reader gets is the one configured into the build folder.
    set(page_source man/${program}.1.in)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${page_source})
      set(page_source man/${program}.1)
    endif()
    configure_file(${page_source} man/${program}.1 @ONLY)
    list(APPEND man_pages ${PROJECT_BINARY_DIR}/man/${program}.1)
  endforeach()
  install(TARGETS ${BCD_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # Pages in other languages, man/LANG/NAME.1.in, go where man finds them for
  # a reader of that language.
  file(GLOB translated_pages RELATIVE ${PROJECT_SOURCE_DIR}/man ${PROJECT_SOURCE_DIR}/man/*/*.1.in)
  foreach(page IN LISTS translated_pages)
    get_filename_component(language ${page} DIRECTORY)
    get_filename_component(name ${page} NAME_WLE)
    configure_file(man/${page} man/${language}/${name} @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/man/${language}/${name}
            DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}/man1)
  endforeach()
  # Debian's place for the licence is the copyright file, in its machine-
  # readable form, and a native package keeps its changelog beside it.
  configure_file(packaging/debian/copyright copyright @ONLY)
  configure_file(packaging/debian/changelog.in changelog @ONLY)
  install(FILES README.md ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME bcdunpack)
set(CPACK_PACKAGE_VENDOR "The bcdunpack developers")
set(CPACK_PACKAGE_CONTACT "${BCD_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win32)
  else()
    set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
  endif()
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # The first line of the Description field is the summary above.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "bcdunpack extracts every member of the archives that a game directory\nholds; bcdpack packs changed files back into a list file and archive\nthat the game reads; bcdtool lists, checks and extracts chosen members\nwith their folders. Their messages are Japanese.")
  # The library dependencies come from the programs themselves.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Debian keeps manual pages and changelogs compressed; the staged tree is
  # compressed just before it is packed, so a plain cmake --install keeps
  # them as they are.
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/compress-for-debian.cmake)
endif()

include(CPack)
