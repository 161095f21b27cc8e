# The release archives, made by CPack from the install rules (`cpack` in the build folder):
#   Windows: orvane-<version>-win32.zip
#   Linux:   orvane-<version>-linux-<processor>.tar.gz and orvane_<version>_<arch>.deb
# With SOURCE_DATE_EPOCH set, every member and every date written here carry that time, so
# the bytes depend on the commit alone.
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "The orvane developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${ORVANE_SUMMARY}")
# Lines of at most 80 characters, as Debian's control files want them.
set(CPACK_PACKAGE_DESCRIPTION "A library that an instrument-control host loads into its process: it
reads and writes device-information files of a shared data folder, finds a
device's file from its identifier, and converts between text and numbers with
results fixed to the last bit, independent of the C library and the locale.
With the orvane tool, which looks into device files and tries the text
conversions.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/;/build[^/]*/")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/sort_archive.cmake)
# The install rules strip the binaries themselves (cmake/debug_symbols.cmake).
set(CPACK_STRIP_FILES OFF)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME orvane-${PROJECT_VERSION}-win32)
  # The documents at the top, where Windows users look; the man page as plain text.
  set(doc_dir .)
  find_program(ORVANE_GROFF groff REQUIRED)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/orvane.txt
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${ORVANE_GROFF} -man -Tascii -P-cbou
            ${ORVANE_MAN_PAGE} > ${PROJECT_BINARY_DIR}/orvane.txt
    DEPENDS ${ORVANE_MAN_PAGE}
    COMMENT "The man page as text")
  add_custom_target(orvane_man_text ALL DEPENDS ${PROJECT_BINARY_DIR}/orvane.txt)
  install(FILES ${PROJECT_BINARY_DIR}/orvane.txt DESTINATION ${doc_dir})
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PACKAGE_FILE_NAME orvane-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
  set(doc_dir ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The orvane developers <maintainers@orvane.invalid>")
  set(CPACK_DEBIAN_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The library's entry for dpkg-shlibdeps of packages built against it (any 1.x from this one
  # on), and the loader cache renewed by a trigger rather than by scripts.
  file(WRITE ${PROJECT_BINARY_DIR}/debian/shlibs
    "liborvane ${PROJECT_VERSION_MAJOR} orvane (>= ${PROJECT_VERSION})\n")
  file(WRITE ${PROJECT_BINARY_DIR}/debian/triggers "activate-noawait ldconfig\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
      ${PROJECT_BINARY_DIR}/debian/shlibs ${PROJECT_BINARY_DIR}/debian/triggers)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

  # What Debian asks of every package's documents: a machine-readable copyright file and a
  # changelog of the package, compressed.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" license "${license}")
  string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
  string(REGEX REPLACE "\n$" "" license "${license}")
  string(REGEX REPLACE "\n" "\n " license " ${license}")
  string(REGEX REPLACE "^Copyright \\(c\\) " "" holder "${ORVANE_COPYRIGHT}")
  file(WRITE ${PROJECT_BINARY_DIR}/debian/copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: orvane\n\nFiles: *\nCopyright: ${holder}\nLicense: ${ORVANE_LICENSE}\n"
    "${license}\n")
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(WRITE ${PROJECT_BINARY_DIR}/debian/changelog
    "orvane (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
    "  * Release ${PROJECT_VERSION}: see /usr/share/doc/orvane/CHANGELOG.md.\n\n"
    " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n")
  execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/debian/changelog COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
          DESTINATION ${doc_dir})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
              ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${doc_dir})

include(CPack)
