# Helpers shared by every folder's CMakeLists.txt.

# plexidune_library(<name> SOURCES ... [DEPS ...]): one library per source folder,
# included as "folder/header.h" from src/.
function(plexidune_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# plexidune_test(<name> SOURCES ... [DEPS ...]): a GoogleTest program registered with CTest.
function(plexidune_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT TARGET GTest::gtest)  # the cross build makes its own from the sources
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Under Wine the build's folders are on drive Z:, which maps the whole Unix tree.
  set(root "")
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(root "Z:")
  endif()
  target_compile_definitions(${name} PRIVATE
    PLEXIDUNE_SOURCE_DIR="${root}${PROJECT_SOURCE_DIR}"
    PLEXIDUNE_CORPUS_DIR="${root}${PROJECT_SOURCE_DIR}/../shared/corpus/ppt"
    PLEXIDUNE_REFERENCE_DIR="${root}${PROJECT_SOURCE_DIR}/../shared/reference/doc"
    PLEXIDUNE_TEST_DATA_DIR="${root}${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
endfunction()
