# The header every file of a target starts with. A unity batch reads it once for its 16 files, so
# there it is included as it is: precompiling it would cost more than it saves (most test targets
# are a single batch).
function(flasko_common_header name header)
  if(CMAKE_UNITY_BUILD)
    target_compile_options(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${header}>")
  else()
    target_precompile_headers(${name} PRIVATE ${header})
  endif()
endfunction()

# A static library made of every .cpp under the given folders (new files join on the next build).
function(flasko_library name)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  # Files under a web/ folder belong to the web build, and replace there the desktop files named in
  # FLASKO_WEB_REPLACES (cmake/FlaskoWebDeps.cmake).
  set(kept)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/src ${source})
    if(EMSCRIPTEN)
      if(NOT relative IN_LIST FLASKO_WEB_REPLACES)
        list(APPEND kept ${source})
      endif()
    elseif(NOT relative MATCHES "(^|/)web/")
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(sources ${kept})
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  flasko_common_header(${name} ${PROJECT_SOURCE_DIR}/cmake/pch_common.h)
endfunction()

# Flags for the test executables' own files only, after the build type's (the clang preset compiles
# them at -O0, twice as fast, while the libraries the tests exercise keep their -O1).
set(FLASKO_TEST_CXX_FLAGS "" CACHE STRING "Extra compile flags for the files of the test executables")

# One test executable per source folder, run by CTest test by test; LABEL gives its tests a
# CTest label (ctest -L LABEL runs only them, -LE LABEL all others).
function(flasko_test_executable name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "LABEL" "")
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT found)
    return()
  endif()
  add_executable(${name} ${found})
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  flasko_common_header(${name} ${PROJECT_SOURCE_DIR}/cmake/pch_tests.h)
  target_compile_options(${name} PRIVATE ${FLASKO_TEST_CXX_FLAGS})
  if(FLASKO_FUZZ)
    # The fuzzers' coverage belongs in the libraries they call, not in the tests' own files.
    target_compile_options(${name} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  add_dependencies(${name} flasko_data)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  # The environment goes on after discovery: a list passed through gtest_discover_tests'
  # PROPERTIES loses all but its first entry.
  set(env_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  set(label_property "")
  if(arg_LABEL)
    set(label_property " LABELS ${arg_LABEL}")
  endif()
  file(WRITE ${env_script}
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT "
    "\"SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;FLASKO_DATA=${FLASKO_DATA_OUT}\"${label_property})\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_script})
endfunction()
