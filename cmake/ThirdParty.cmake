# The libraries from Debian the readers and writers of Office's zip packages use, as two
# targets any library may link:
#   plexidune::zip  libzip (and zlib under it): reads and writes zip archives, from a file or
#                   from bytes in memory, and tells each entry's declared sizes before it is
#                   inflated
#   plexidune::xml  pugixml: a small, fast DOM parser that never reads a DTD nor expands an
#                   entity of the document's own (only the five XML predefines and character
#                   references), so no document can make it fetch or multiply anything
# On Linux they are Debian's installed packages (libzip-dev, libpugixml-dev, zlib1g-dev); the
# Windows cross build links static libraries that scripts/third_party.sh builds from Debian's
# sources into PLEXIDUNE_THIRD_PARTY_PREFIX.
include_guard(GLOBAL)

if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(PLEXIDUNE_THIRD_PARTY_PREFIX "${PROJECT_BINARY_DIR}/third-party" CACHE PATH
    "Where scripts/third_party.sh installed zlib, libzip and pugixml built for Windows")
  set(prefix ${PLEXIDUNE_THIRD_PARTY_PREFIX})
  if(NOT EXISTS ${prefix}/lib/libzip.a)
    message(FATAL_ERROR "No libzip for Windows in ${prefix}: run scripts/third_party.sh "
      "(scripts/windows.sh does)")
  endif()
  set(ZLIB_INCLUDE_DIR ${prefix}/include CACHE PATH "" FORCE)
  set(ZLIB_LIBRARY ${prefix}/lib/libz.a CACHE FILEPATH "" FORCE)
  find_package(ZLIB REQUIRED)
  set(libzip_DIR ${prefix}/lib/cmake/libzip CACHE PATH "" FORCE)
  set(pugixml_DIR ${prefix}/lib/cmake/pugixml CACHE PATH "" FORCE)
  find_package(libzip CONFIG REQUIRED)
  find_package(pugixml CONFIG REQUIRED)
else()
  find_package(ZLIB REQUIRED)
  # Debian's libzip-dev ships a CMake package that names the command-line tools of another
  # package (libzip-tools); the library itself is found directly.
  find_path(PLEXIDUNE_LIBZIP_INCLUDE_DIR zip.h REQUIRED)
  find_library(PLEXIDUNE_LIBZIP_LIBRARY zip REQUIRED)
  if(NOT TARGET libzip::zip)
    add_library(libzip::zip UNKNOWN IMPORTED)
    set_target_properties(libzip::zip PROPERTIES IMPORTED_LOCATION ${PLEXIDUNE_LIBZIP_LIBRARY}
      INTERFACE_INCLUDE_DIRECTORIES ${PLEXIDUNE_LIBZIP_INCLUDE_DIR})
  endif()
  find_package(pugixml CONFIG REQUIRED)
endif()

if(NOT TARGET plexidune::zip)
  add_library(plexidune_third_party_zip INTERFACE)
  target_link_libraries(plexidune_third_party_zip INTERFACE libzip::zip ZLIB::ZLIB)
  if(WIN32)
    # A static libzip's functions are not imported from a DLL.
    target_compile_definitions(plexidune_third_party_zip INTERFACE ZIP_STATIC)
    target_link_libraries(plexidune_third_party_zip INTERFACE bcrypt advapi32)
  endif()
  add_library(plexidune::zip ALIAS plexidune_third_party_zip)

  add_library(plexidune_third_party_xml INTERFACE)
  if(TARGET pugixml::static AND (WIN32 OR NOT TARGET pugixml::shared))
    target_link_libraries(plexidune_third_party_xml INTERFACE pugixml::static)
  else()
    target_link_libraries(plexidune_third_party_xml INTERFACE pugixml::pugixml)
  endif()
  add_library(plexidune::xml ALIAS plexidune_third_party_xml)
endif()
