/*
 * Resolves the artefact folder from the environment and makes sure it exists before building a
 * path in it.
 */
#include "artifacts.h"

#include <windows.h>

#include <cstdlib>

#include "driver_error.h"

namespace e2e {

std::string ArtifactPath(const std::string& fileName) {
  constexpr char kVariable[] = "E2E_ARTIFACTS";
  const char* folder = std::getenv(kVariable);
  if (!folder || !*folder)
    throw DriverError(std::string(kVariable) + " is not set: it names the folder for artefacts");
  // The result is ignored because the folder may already exist; the attributes below decide. A
  // missing parent folder ends in the throw.
  CreateDirectoryA(folder, nullptr);
  const DWORD attributes = GetFileAttributesA(folder);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    throw DriverError(std::string("no folder for artefacts at ") + folder);
  return std::string(folder) + "\\" + fileName;
}

}  // namespace e2e
