# Build helpers: one target per folder, sources found by glob so that adding a
# unit needs no edit here.

function(kadref_sources out dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# platform/<name> -> shared library kadref_platform_<name>
function(kadref_platform name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  set(target kadref_platform_${name})
  kadref_sources(srcs platform/${name})
  if(srcs)
    add_library(${target} SHARED ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${A_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
endfunction()

# The names of the folders under books/, sorted (found again when one is added).
function(kadref_book_folders out)
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/books/*)
  set(books "")
  foreach(entry ${entries})
    if(IS_DIRECTORY ${entry})
      get_filename_component(name ${entry} NAME)
      list(APPEND books ${name})
    endif()
  endforeach()
  list(SORT books)
  set(${out} ${books} PARENT_SCOPE)
endfunction()

# frame/ and books/<name>/ -> static library kadref_<name>, hidden symbols
set_property(GLOBAL PROPERTY KADREF_MODULE_PARTS "")
function(kadref_module_part name dir)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  set(target kadref_${name})
  kadref_sources(srcs ${dir})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${A_DEPS})
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    set_property(GLOBAL APPEND PROPERTY KADREF_MODULE_PARTS ${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
endfunction()

# libkadref.so: frame and every book, exporting only the four COM entry points.
function(kadref_module)
  get_property(parts GLOBAL PROPERTY KADREF_MODULE_PARTS)
  if(NOT parts)
    return()
  endif()
  add_library(kadref SHARED ${CMAKE_SOURCE_DIR}/cmake/module_anchor.cpp)
  # Every part whole (the books' units register their classes from static
  # initialisers that nothing references), then the parts again for their
  # own dependencies.
  set(archives "")
  foreach(part ${parts})
    list(APPEND archives "$<TARGET_FILE:${part}>")
  endforeach()
  target_link_libraries(kadref PRIVATE "-Wl,--whole-archive" ${archives} "-Wl,--no-whole-archive" ${parts})
  add_dependencies(kadref ${parts})
  target_link_options(kadref PRIVATE "-Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/kadref.map")
  if(NOT KADREF_FUZZ)
    # clang's sanitizer runtime lives in the executable, so only the other
    # builds can insist on a module without unresolved symbols.
    target_link_options(kadref PRIVATE "-Wl,--no-undefined")
  endif()
  set_target_properties(kadref PROPERTIES LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/kadref.map)
endfunction()

# One test executable per folder of tests/, discovered by CTest.
function(kadref_test_folder dir)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" name ${dir})
  set(target test_${name})
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${A_DEPS} GTest::gmock GTest::gtest_main)
  # Test names come from the cases' name generators; the printed parameter
  # values stay out of them.
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "KADREF_BUILD=${CMAKE_BINARY_DIR}")
endfunction()
