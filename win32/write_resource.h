#pragma once
#include <string>

#include "core/controller_ports.h"

// Writes the stored bytes of one resource of the program, found by type and
// id, to the path in one write, creating or truncating the file. False when
// the resource is missing or the file could not be written whole; a file
// that cannot be created is simply not there.
bool WriteResourceToFile(const std::string& path, unsigned short id, const char* type);

// Holds the file with exactly the resource's bytes (held_file.h); nothing
// when the resource is missing or that cannot be made sure.
HeldFile HoldResourceFile(const std::string& path, unsigned short id, const char* type);
