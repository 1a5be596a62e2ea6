/*
 * Keeps the main window's handle in an atomic that threads can share.
 */
#include "main_window.h"

#include <atomic>

namespace {
std::atomic<HWND> g_mainWindow{nullptr};
}  // namespace

HWND AfxGetMainWnd() { return g_mainWindow.load(); }
void AfxSetMainWnd(HWND mainWindow) { g_mainWindow.store(mainWindow); }
