# The libraries from Debian the program is built over. The zip library is optional: without
# it the package formats (.docx, .odt) are left out of the build, and the word processor says
# so when asked for one. (Debian's libzip-dev ships a CMake package that names tools the
# package does not install, so the library is looked for by its header and file instead.)
if(NOT TARGET plexidune::zip)
  find_path(PLEXIDUNE_ZIP_INCLUDE_DIR zip.h)
  find_library(PLEXIDUNE_ZIP_LIBRARY zip)
  if(PLEXIDUNE_ZIP_INCLUDE_DIR AND PLEXIDUNE_ZIP_LIBRARY)
    add_library(plexidune::zip UNKNOWN IMPORTED GLOBAL)
    set_target_properties(plexidune::zip PROPERTIES IMPORTED_LOCATION ${PLEXIDUNE_ZIP_LIBRARY}
      INTERFACE_INCLUDE_DIRECTORIES ${PLEXIDUNE_ZIP_INCLUDE_DIR})
  endif()
endif()
