#include "dll_search.h"

#include <windows.h>

void RestrictDllSearchToSystemDirectory() {
  // Takes the current directory out of the search order. It is all that a
  // Windows 7 without update KB2533623 offers; the call below, where the
  // system has it, leaves the system directory alone.
  SetDllDirectoryW(L"");
  using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
  const FARPROC address =
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
  if (!address) return;
  // Through the function type that converts to every other one.
  reinterpret_cast<SetDefaultDllDirectoriesCall>(reinterpret_cast<void (*)()>(address))(
      LOAD_LIBRARY_SEARCH_SYSTEM32);
}
