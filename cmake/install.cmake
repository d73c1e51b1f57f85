# What `make install` (cmake --install) puts where, and the Debian package built from it.
# DESTDIR and CMAKE_INSTALL_PREFIX are honoured as cmake --install always does.
include(GNUInstallDirs)

# The manual pages and the changelog go out compressed as Debian wants them: gzip -9n, so
# the bytes do not depend on the time of the build.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(_compressed)
foreach(_file doc/magview.1 doc/qwi.1 packaging/changelog)
  set(_copy ${CMAKE_BINARY_DIR}/${_file})
  add_custom_command(OUTPUT ${_copy}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${_file} ${_copy}
                     COMMAND ${GZIP_PROGRAM} -9nf ${_copy}
                     DEPENDS ${CMAKE_SOURCE_DIR}/${_file} VERBATIM)
  list(APPEND _compressed ${_copy}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${_compressed})

install(TARGETS magview qwi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/doc/magview.1.gz ${CMAKE_BINARY_DIR}/doc/qwi.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/bash-completion/magview packaging/bash-completion/qwi
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
# Only the issue files: running the reader in the build's copy may leave other files there.
install(DIRECTORY ${CMAKE_BINARY_DIR}/demo/magazine/ DESTINATION ${CMAKE_INSTALL_DATADIR}/magview/demo
        FILES_MATCHING PATTERN "*.QWI")
install(FILES README.md packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(PackageMaintainer "The MAGVIEW Authors <magview@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME magview)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode reader for the article files of a disk magazine")
# The extended description, one line per line of the control file (Debian wraps at 80).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "MAGVIEW reads a disk magazine's article index files (*.QWI) and shows their"
  "catalogue of departments and articles on a text terminal: browse it, search it"
  "for a phrase, read articles in windows, extract them to text files and see its"
  "statistics."
  "."
  "The companion tool qwi builds, lists, verifies and unpacks the index files, and"
  "searches and counts them as the reader does. A demo magazine is included.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON) # make install keeps the debug info; make install-strip strips too
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # magview_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PackageMaintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Runtime dependencies (the terminfo library, the C++ runtime) from the shared libraries the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
