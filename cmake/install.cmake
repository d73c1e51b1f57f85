# What `make install` (cmake --install) puts where, and the Debian package built from it.
# DESTDIR and CMAKE_INSTALL_PREFIX are honoured as cmake --install always does.
include(GNUInstallDirs)

install(TARGETS magview qwi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES doc/magview.1 doc/qwi.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Only the issue files: running the reader in the build's copy may leave other files there.
install(DIRECTORY ${CMAKE_BINARY_DIR}/demo/magazine/ DESTINATION ${CMAKE_INSTALL_DATADIR}/magview/demo
        FILES_MATCHING PATTERN "*.QWI")
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(PackageMaintainer "The MAGVIEW Authors <magview@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME magview)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode reader for the article files of a disk magazine")
set(CPACK_PACKAGE_DESCRIPTION
    "MAGVIEW reads a disk magazine's article index files (*.QWI) and shows their catalogue of \
departments and articles on a text terminal: browse it, search it for a phrase, read articles \
in windows, extract them to text files and see its statistics. The companion tool qwi builds, \
lists, verifies and unpacks the index files, and searches and counts them as the reader does. \
A demo magazine is included.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # magview_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PackageMaintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Runtime dependencies (the terminfo library, the C++ runtime) from the shared libraries the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
