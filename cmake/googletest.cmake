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
