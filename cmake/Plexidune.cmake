# Helpers shared by every folder's CMakeLists.txt.

# Each library is seen through an include folder of its own in the build tree,
# include/<library>/, which holds links to its headers at their usual place
# ("folder/header.h", as written from src/). A library publishes that folder and nothing
# else, so a file sees only its own library's headers and those of the libraries it links:
# an include across a forbidden arrow does not compile.
#
# HEADERS names the headers when two libraries share a source folder; by default a library
# publishes every header of its folder.
function(plexidune_publish_headers name scope)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "^\\.\\.")
    message(FATAL_ERROR "${name}: a library's headers live under src/")
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  if(ARGN)
    set(headers ${ARGN})
  else()
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
      ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  # Built afresh at each configuration, so a removed or moved header leaves no stale link.
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header ${headers})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "${name}: no header ${header} in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    get_filename_component(header_name ${header} NAME)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header_name}
      SYMBOLIC)
  endforeach()
  target_include_directories(${name} ${scope} ${root})
endfunction()

# plexidune_library(<name> [SOURCES ...] [HEADERS ...] [DEPS ...]): one library per source
# folder; without SOURCES, a library of headers alone.
function(plexidune_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  plexidune_publish_headers(${name} ${scope} ${ARG_HEADERS})
  target_link_libraries(${name} ${scope} ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY PLEXIDUNE_LIBRARIES ${name})
endfunction()

# plexidune_test(<name> SOURCES ... [DEPS ...] [PROPERTIES ...]): a GoogleTest program
# registered with CTest, each of its tests with the given test properties.
function(plexidune_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  if(NOT TARGET GTest::gtest)  # the cross build makes its own from the sources
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} plexidune_test_support GTest::gtest
    GTest::gtest_main GTest::gmock)
  # Under Wine the build's folders are on drive Z:, which maps the whole Unix tree.
  set(root "")
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(root "Z:")
  endif()
  target_compile_definitions(${name} PRIVATE
    PLEXIDUNE_SOURCE_DIR="${root}${PROJECT_SOURCE_DIR}"
    PLEXIDUNE_CORPUS_DIR="${root}${PLEXIDUNE_CORPUS_FOLDER}"
    PLEXIDUNE_REFERENCE_DIR="${root}${PROJECT_SOURCE_DIR}/../shared/reference/doc"
    PLEXIDUNE_TEST_DATA_DIR="${root}${PROJECT_SOURCE_DIR}/tests/data")
  if(CMAKE_CROSSCOMPILING)
    # Listing a Windows test program's tests means starting Wine: done when the tests run,
    # not while building, so a slow first start of Wine cannot fail the build.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 300 DISCOVERY_MODE PRE_TEST
      PROPERTIES ${ARG_PROPERTIES})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES ${ARG_PROPERTIES})
  endif()
endfunction()

# The arrows that must never exist, as rules on library names: a library whose name matches
# the first pattern may not reach a library matching the second, by its own links or
# through those its links pass on. Checked when the build is configured, so a DEPS line that
# opens a forbidden arrow stops the build before any include could use it.
set(PLEXIDUNE_FORBIDDEN_ARROWS
  "^plexidune_formats_" "^(plexidune_(office_|platform_|conversion|window|shared|batch)|Qt)"
  "^plexidune_office_" "^(plexidune_(window|conversion|shared|batch)|Qt)"
  "^plexidune_(conversion|window)$" "^plexidune_((office|formats)_|batch$)"
  "^plexidune_platform_" "^plexidune_(office_|conversion|window|shared|batch)"
  "^plexidune_batch$" "^(plexidune_(window|conversion|shared)|Qt)"
  # The system's files serve the readers and the save; they know no format, and no desktop.
  "^plexidune_platform_files$" "^(plexidune_(formats_|platform_(forms|user32|clipboard))|Qt)"
  # The cryptography serves the readers; it knows none of them.
  "^plexidune_formats_crypto$" "^plexidune_formats_(ppt|doc)$"
  "^plexidune_((formats|office|platform)_|conversion$|batch$|window$|shared$)" "^plexidune_library$"
  "^plexidune_library$" "^(plexidune_(window|shared|batch|platform_(forms|user32|clipboard_desktop))|Qt)")

# The libraries whose headers a library can include: its direct links, then what each of
# them passes on (a link marked LINK_ONLY passes on no headers).
function(plexidune_reachable_libraries name out)
  get_target_property(type ${name} TYPE)
  set(pending)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(pending ${name} LINK_LIBRARIES)
  endif()
  get_target_property(interface ${name} INTERFACE_LINK_LIBRARIES)
  list(APPEND pending ${interface})
  set(reached)
  while(pending)
    list(POP_FRONT pending dependency)
    if(dependency MATCHES "^\\$<|^::@" OR NOT TARGET ${dependency})
      continue()
    endif()
    get_target_property(aliased ${dependency} ALIASED_TARGET)
    if(aliased)
      set(dependency ${aliased})
    endif()
    if(dependency IN_LIST reached)
      continue()
    endif()
    list(APPEND reached ${dependency})
    get_target_property(passed ${dependency} INTERFACE_LINK_LIBRARIES)
    if(passed)
      list(APPEND pending ${passed})
    endif()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

function(plexidune_check_layers)
  get_property(libraries GLOBAL PROPERTY PLEXIDUNE_LIBRARIES)
  set(rules ${PLEXIDUNE_FORBIDDEN_ARROWS})
  while(rules)
    list(POP_FRONT rules from to)
    foreach(library ${libraries})
      if(NOT library MATCHES "${from}")
        continue()
      endif()
      plexidune_reachable_libraries(${library} reached)
      foreach(dependency ${reached})
        if(dependency MATCHES "${to}")
          message(FATAL_ERROR "${library} may not depend on ${dependency}: "
            "the layers of the program allow no such arrow (see cmake/Plexidune.cmake)")
        endif()
      endforeach()
    endforeach()
  endwhile()
endfunction()
