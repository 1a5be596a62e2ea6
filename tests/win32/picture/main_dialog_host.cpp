/*
 * Creates the dialog modeless, so control returns to the test, whose waits then have to run the
 * message loop. PumpUntil is that loop: it drains the queue, tests the condition, and sleeps
 * briefly before the next round.
 */
#include "main_dialog_host.h"

#include <stdexcept>

#include "frame/dialog_template.h"
#include "res/resource_ids.h"

namespace {

// TRUE for WM_INITDIALOG lets the system set the focus; FALSE for other messages leaves them to
// the default dialog handling.
INT_PTR CALLBACK InertDialogProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG;
}

}  // namespace

MainDialogHost::MainDialogHost() {
  CDialogTemplate dialogTemplate;  // its hosted browser panel taken out
  if (!dialogTemplate.Load(IDD_MAIN)) throw std::runtime_error("no main dialog template");
  m_hDialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate.Template(),
                                         nullptr, &InertDialogProc, 0);
  if (!m_hDialog) throw std::runtime_error("the main dialog cannot be made");
  ShowWindow(m_hDialog, SW_SHOW);
  UpdateWindow(m_hDialog);
}

MainDialogHost::~MainDialogHost() { DestroyWindow(m_hDialog); }

HWND MainDialogHost::AnimationControl() const { return GetDlgItem(m_hDialog, IDC_ANIMATION); }

bool MainDialogHost::PumpUntil(const std::function<bool()>& condition, DWORD boundMs) {
  const ULONGLONG end = GetTickCount64() + boundMs;
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // Tested before the time limit, so even a bound of 0 checks the condition once.
    if (condition()) return true;
    if (GetTickCount64() >= end) return false;
    // Wakes on new messages or after 2 ms, since a condition changed by another thread may bring
    // no message.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
  }
}

void MainDialogHost::PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

SystemColours UseDistinctSystemColours() {
  const SystemColours colours{RGB(200, 40, 160), RGB(40, 120, 200)};
  const int elements[] = {COLOR_MENU, COLOR_BTNFACE};
  const COLORREF values[] = {colours.menu, colours.buttonFace};
  SetSysColors(2, elements, values);
  return colours;
}
