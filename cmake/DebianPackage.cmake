# The Debian package: cpack -G DEB in the build tree gives vantrel_VERSION_ARCH.deb, installing under
# /usr what cmake --install installs. Its dependencies are computed from the programs' libraries;
# the plug-ins Qt loads at run time are only recommended, as the program works without them.
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "The Vantrel developers")
set(CPACK_PACKAGE_CONTACT "The Vantrel developers <vantrel@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find the pictures on web pages and download them")
# The package's long description, wrapped as Debian's tools show it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Vantrel fetches web pages, collects the pictures they show and the files they"
  "link to, follows their links down to a chosen level and lists what it found"
  "with each file's size. The files you pick are downloaded into your target"
  "directory, one directory per web site if you like. File-type profiles collect"
  "videos, music, archives or documents instead."
  ""
  "vantrel-grab runs the same scan on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.example.com/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, qt6-translations-l10n, xdg-utils")
set(CPACK_GENERATOR DEB)
include(CPack)
