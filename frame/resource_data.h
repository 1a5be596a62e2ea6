#pragma once
#include <windows.h>

// The stored bytes of one resource of the running executable, found by type
// and numeric id. Resource memory lives as long as the module: nothing to
// release.
struct ResourceData {
  const void* bytes = nullptr;
  DWORD size = 0;
};

// False when the executable has no resource of that type and id.
bool FindResourceData(const char* type, WORD id, ResourceData& data);
