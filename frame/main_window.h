#pragma once
#include <windows.h>

// The application's main window, which every thread started by
// AfxBeginThread addresses its reports to.
HWND AfxGetMainWnd();
void AfxSetMainWnd(HWND mainWindow);
