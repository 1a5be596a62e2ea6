include(cmake/googletest.cmake)

# Windows tests run under Wine: each test gets its own copy of a template
# prefix (code page 936, fonts, drive types) and a private Xvfb display.
set(WINE_TEST_ROOT ${CMAKE_BINARY_DIR}/wine CACHE PATH "Wine template prefix and per-test prefixes")
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_SOURCE_DIR}/scripts/wine-test.sh;${WINE_TEST_ROOT})

add_test(NAME wine_template_prefix
         COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-prefix.sh ${WINE_TEST_ROOT})
set_tests_properties(wine_template_prefix PROPERTIES
                     FIXTURES_SETUP wine TIMEOUT 600)

# add_wine_test(NAME TARGET [SHARDS N] [PROPERTIES props...]): a test
# program under Wine, as one ctest entry or as N shards (add_gtest_shards),
# labelled win32 unless the properties give other labels.
function(add_wine_test name target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "SHARDS" "PROPERTIES")
  add_gtest_shards(${name} SHARDS ${arg_SHARDS} COMMAND ${target}
    PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 600 LABELS win32 ${arg_PROPERTIES})
endfunction()

# The FUSE file system that makes a disk image wrap, as a fake-capacity stick
# does, is a Linux program of the native build.
set(NATIVE_BUILD_DIR ${CMAKE_SOURCE_DIR}/build/native CACHE PATH
    "The native build, whose test programs some Windows tests use")
set(FAKE_CAPACITY_FS ${NATIVE_BUILD_DIR}/fbinst/fake_capacity_fs)
