#pragma once
// The program's main dialog made from its template and shown, with none of
// its behaviour, so that a test can bind the animation control to the real
// control 1009. The test's thread is the dialog's user-interface thread:
// its waits pump the dialog's messages, so that paints happen.

#include <windows.h>

#include <functional>

class MainDialogHost {
 public:
  MainDialogHost();
  ~MainDialogHost();
  MainDialogHost(const MainDialogHost&) = delete;
  MainDialogHost& operator=(const MainDialogHost&) = delete;

  HWND Dialog() const { return m_hDialog; }
  HWND AnimationControl() const;

  // Handles the thread's messages until `condition` holds; false when
  // `boundMs` passes first.
  static bool PumpUntil(const std::function<bool()>& condition, DWORD boundMs);
  static void PumpFor(DWORD ms);

 private:
  HWND m_hDialog = nullptr;
};

// Menu and button face in colours of their own, so that a canvas shows
// which of them it was filled with. For the test's private prefix only.
struct SystemColours {
  COLORREF menu;
  COLORREF buttonFace;
};
SystemColours UseDistinctSystemColours();
