# GoogleTest is built from Debian's source tree as a part of each build, so
# that the Windows tests get a MinGW build of it.
set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest's own sources must not be compiled for code page 936.
foreach(target gtest gtest_main gmock gmock_main)
  target_compile_options(${target} PRIVATE -fexec-charset=UTF-8)
endforeach()
include(GoogleTest)

# add_gtest_shards(NAME [SHARDS N] COMMAND command... [PROPERTIES props...]):
# the test program's cases as N ctest entries NAME.1 to NAME.N, each running
# every N-th case (GoogleTest's own sharding), so that ctest runs them side
# by side; one entry NAME without SHARDS.
function(add_gtest_shards name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SHARDS" "COMMAND;PROPERTIES")
  if(NOT arg_SHARDS OR arg_SHARDS EQUAL 1)
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    if(arg_PROPERTIES)
      set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES})
    endif()
    return()
  endif()
  foreach(shard RANGE 1 ${arg_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${name}.${shard} COMMAND ${arg_COMMAND})
    set_tests_properties(${name}.${shard} PROPERTIES ${arg_PROPERTIES} ENVIRONMENT_MODIFICATION
      "GTEST_TOTAL_SHARDS=set:${arg_SHARDS};GTEST_SHARD_INDEX=set:${index}")
  endforeach()
endfunction()
