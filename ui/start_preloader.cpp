#include "start_preloader.h"

#include <windows.h>

#include "dormel_dlg.h"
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
DWORD WINAPI Preload(void*) {
  for (const char* dll : late::kDlls) LoadSystemLibrary(dll);
  LoadBrowserControlServer();
  CdormelDlg::PreloadSkinPictures();
  return 0;
}

}  // namespace

void StartPreloading() {
  if (const HANDLE thread = CreateThread(nullptr, 0, Preload, nullptr, 0, nullptr))
    CloseHandle(thread);
}
