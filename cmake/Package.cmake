# The Debian packages made by CPack from what `cmake --install` installs, under /usr:
#   plexidune-convert  the converter, its manual page and its messages' Chinese catalog
#                      (also the run's, which the window shows); no Qt, no X
#   plexidune          the window, its manual page, desktop entry, AppStream metadata,
#                      icons and its texts' English catalog; depends on plexidune-convert and recommends a CJK font, without
#                      which every caption of the window is a row of boxes
#   libplexidune-dev   the library for developers: its archive, header, CMake package and
#                      pkg-config file
# Their dependencies on libraries are those dpkg-shlibdeps finds in the programs themselves.
# Each package carries the changelog and the copyright file in /usr/share/doc, as Debian's
# policy asks; SOURCE_DATE_EPOCH fixes the time stamps inside them, so that two builds of
# one source give the same packages.
include(GNUInstallDirs)

set(plexidune_components convert)
if(PLEXIDUNE_WINDOW)
  list(APPEND plexidune_components window)
endif()
if(TARGET libplexidune)
  list(APPEND plexidune_components dev)
endif()

# The changelog, compressed as Debian installs it (no name, no time in the gzip header).
set(plexidune_changelog ${PROJECT_BINARY_DIR}/package/changelog.gz)
add_custom_command(OUTPUT ${plexidune_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/package
  COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/resources/debian/changelog
    ${plexidune_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/debian/changelog VERBATIM)
add_custom_target(plexidune_changelog ALL DEPENDS ${plexidune_changelog})

set(plexidune_package_convert plexidune-convert)
set(plexidune_package_window plexidune)
set(plexidune_package_dev libplexidune-dev)
set(plexidune_program_convert plexidune-convert)
set(plexidune_program_window plexidune)
foreach(component ${plexidune_components})
  set(package ${plexidune_package_${component}})
  install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${plexidune_changelog}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
  # The compiler's version notes are no use to anyone running the program (Debian's own
  # packaging drops them too); the symbols go when CPack strips the programs.
  if(CMAKE_OBJCOPY AND NOT WIN32 AND plexidune_program_${component})
    set(program "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${plexidune_program_${component}}")
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      --remove-section=.note \"\$ENV{DESTDIR}${program}\" COMMAND_ERROR_IS_FATAL ANY)"
      COMPONENT ${component})
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plexidune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Plexidune developers <plexidune@example.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://plexidune.example.org/")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # plexidune-convert_2.00_amd64.deb, plexidune_2.00_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${plexidune_components})
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_CONVERT_PACKAGE_NAME plexidune-convert)
set(CPACK_DEBIAN_CONVERT_PACKAGE_SECTION text)
string(CONCAT CPACK_COMPONENT_CONVERT_DESCRIPTION
  "PowerPoint presentations' text into Word documents, on the command line\n"
  "plexidune-convert pulls every shape's text, every table and the\n"
  "speaker notes of PowerPoint presentations, slide by slide, into Word\n"
  "documents: single files, whole folders and lists of names, converted in\n"
  "parallel worker processes, with clear messages and exit statuses for\n"
  "scripts. It needs neither Office nor a display.")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME plexidune)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION text)
set(CPACK_COMPONENT_WINDOW_DEPENDS convert)
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei")
string(CONCAT CPACK_COMPONENT_WINDOW_DESCRIPTION
  "PowerPoint presentations' text into Word documents, in a small window\n"
  "Plexidune takes a presentation dropped on its window and, at the press\n"
  "of Start, saves a Word document beside it holding every shape's text,\n"
  "every table and the speaker notes, slide by slide, with separator\n"
  "markers between them if asked. Its captions are Chinese, so a font with\n"
  "Chinese characters is recommended.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libplexidune-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
string(CONCAT CPACK_COMPONENT_DEV_DESCRIPTION
  "C++ library to read PowerPoint presentations' text and convert them\n"
  "libplexidune opens PowerPoint 97-2003 presentations from a file or from\n"
  "memory, gives each slide's texts, tables and notes, and converts them into\n"
  "Word documents exactly as plexidune-convert does, with its options and a\n"
  "structured result. This package holds the static library, its header, a\n"
  "CMake package (find_package(Plexidune)) and a pkg-config file.")
include(CPack)
