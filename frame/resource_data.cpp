/*
 * Finds, loads and locks a resource of the running executable; data is filled only after all three
 * steps succeed.
 */
#include "resource_data.h"

bool FindResourceData(const char* type, WORD id, ResourceData& data) {
  const HMODULE module = GetModuleHandleA(nullptr);
  const HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), type);
  if (!resource) return false;
  const HGLOBAL loaded = LoadResource(module, resource);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return false;
  data.bytes = bytes;
  data.size = SizeofResource(module, resource);
  return true;
}
