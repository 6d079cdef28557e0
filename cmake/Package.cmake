# The Debian package made by CPack: what `cmake --install` installs (both programs, their
# manual pages, the desktop entry and the icons), under /usr, with the dependencies that
# dpkg-shlibdeps finds in the programs themselves.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plexidune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Plexidune developers <plexidune@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "pulls the text of PowerPoint 97-2003 presentations into Word 97-2003 documents")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "pulls the text of PowerPoint 97-2003 presentations into Word 97-2003 documents\n"
  "Every shape's text, the tables and the speaker notes of a .ppt presentation, slide by\n"
  "slide, go into a .doc document saved beside it. The window program takes a dropped\n"
  "file; plexidune-convert converts files, folders and lists of names in parallel.")
set(CPACK_DEBIAN_PACKAGE_SECTION office)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # plexidune_2.00_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
