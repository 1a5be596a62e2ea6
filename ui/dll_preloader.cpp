#include "dll_preloader.h"

#include <windows.h>

#include "frame/system_dlls.h"
#include "res/resource_ids.h"

namespace {

// The DLL that the registry names as the browser control's server.
void LoadBrowserControlServer() {
  char path[MAX_PATH] = {};
  DWORD size = sizeof path;
  const char key[] = "CLSID\\" WEB_BROWSER_CLASS "\\InprocServer32";
  if (RegGetValueA(HKEY_CLASSES_ROOT, key, nullptr, RRF_RT_REG_SZ, nullptr, path, &size) ==
      ERROR_SUCCESS)
    LoadLibraryA(path);
}

// The DLLs stay loaded for the program's life, as they would anyway.
DWORD WINAPI PreloadDlls(void*) {
  for (const char* dll : late::kDlls) LoadLibraryA(dll);
  LoadBrowserControlServer();
  return 0;
}

}  // namespace

void StartPreloadingDlls() {
  if (const HANDLE thread = CreateThread(nullptr, 0, PreloadDlls, nullptr, 0, nullptr))
    CloseHandle(thread);
}
