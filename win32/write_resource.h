#pragma once
#include <string>

// Writes the stored bytes of one resource of the program, found by type and
// id, to the path in one write, creating or truncating the file. False when
// the resource is missing or the file could not be written whole; a file
// that cannot be created is simply not there.
bool WriteResourceToFile(const std::string& path, unsigned short id, const char* type);
