// The entry point of a program built on the framework: it runs the
// application object's InitInstance and, should that return TRUE, a plain
// message loop, then the exit path.
#include <windows.h>

#include "dll_search.h"
#include "win_app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearchToSystemDirectory();
  CWinApp* const app = AfxGetApp();
  if (!app) return 1;
  if (app->InitInstance()) {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return app->ExitInstance();
}
