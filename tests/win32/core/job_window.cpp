/*
 * Creates a message-only window and pumps messages until a job reports to it. The constructor
 * passes the object as the creation parameter, and the window procedure stores it with the window
 * at WM_NCCREATE so that later messages find it. UM_JOB_DONE runs the callback first and sets
 * m_arrived last, which ends the loop in WaitForReport. That loop must run on the thread that
 * created the window, because a thread retrieves only its own messages.
 */
#include "job_window.h"

#include "core/job_messages.h"

namespace {
constexpr char kClassName[] = "OrnakJobTestWindow";
}  // namespace

JobWindow::JobWindow(std::function<void(const JobReport&)> onReport)
    : m_onReport(std::move(onReport)) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = &JobWindow::WindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kClassName;
  RegisterClassA(&windowClass);
  m_hwnd = CreateWindowA(kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         GetModuleHandleA(nullptr), this);
}

JobWindow::~JobWindow() { DestroyWindow(m_hwnd); }

bool JobWindow::WaitForReport(JobReport& report, DWORD boundMs) {
  // Cleared on entry, so a report handled before this call does not count.
  m_arrived = false;
  const DWORD start = GetTickCount();
  while (!m_arrived && GetTickCount() - start < boundMs) {
    // Wakes at least every 100 ms, so the time limit is checked even when no message comes.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  report = m_report;
  return m_arrived;
}

LRESULT CALLBACK JobWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<JobWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self && message == UM_JOB_DONE) {
    // InSendMessage has to be asked here, while the message is still being handled.
    const JobReport report{wParam, lParam, InSendMessage() != FALSE};
    self->m_onReport(report);
    self->m_report = report;
    self->m_arrived = true;
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
