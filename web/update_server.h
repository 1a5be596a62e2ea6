#pragma once
// The maker's web server, "http://host[:port]" with no trailing slash: a
// setting of each build of the program (CMake cache variable UPDATE_SERVER).
extern const char kUpdateServer[];
