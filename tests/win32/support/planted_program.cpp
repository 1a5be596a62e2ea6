// What a stranger leaves in a download folder under the name of a program
// or DLL that ours uses. Run or loaded, it leaves a marker beside itself:
// its own path followed by ".ran". Tests put it in place and check that no
// marker appears. As a DLL (PLANTED_DLL) it is a comctl32.dll with the
// function that the program once imported from there.

#include <windows.h>

namespace {

void LeaveMarker(HMODULE self) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(self, path, MAX_PATH - 5);
  if (length == 0) return;
  lstrcatA(path, ".ran");
  const HANDLE marker = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
}

}  // namespace

#ifdef PLANTED_DLL
extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) LeaveMarker(self);
  return TRUE;
}

extern "C" __declspec(dllexport) BOOL WINAPI InitCommonControlsEx(const void*) { return TRUE; }
#else
int main() {
  LeaveMarker(nullptr);
  return 0;
}
#endif
