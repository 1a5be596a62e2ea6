include(cmake/googletest.cmake)
