/*
 * Copies a resource to disk, as a plain file or as one held against change. Both ways look it up
 * first, so a missing resource leaves the path untouched.
 */
#include "write_resource.h"

#include "frame/file.h"
#include "frame/resource_data.h"
#include "held_file.h"

bool WriteResourceToFile(const std::string& path, unsigned short id, const char* type) {
  ResourceData resource;
  if (!FindResourceData(type, id, resource)) return false;
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) return false;
  try {
    file.Write(resource.bytes, resource.size);
    // Closed inside the try, so that an exception here also gives false.
    file.Close();
  } catch (const CFileException&) {
    return false;
  }
  return true;
}

HeldFile HoldResourceFile(const std::string& path, unsigned short id, const char* type) {
  ResourceData resource;
  if (!FindResourceData(type, id, resource)) return nullptr;
  return CHeldFile::Hold(path, resource.bytes, resource.size);
}
