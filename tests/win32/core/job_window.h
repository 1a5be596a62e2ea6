#pragma once
// A hidden main window for the Windows tests: it receives UM_JOB_DONE as the
// main dialog would and hands it to the controller.

#include <windows.h>

#include <functional>

struct JobReport {
  WPARAM jobCode = 0;
  LPARAM outcome = 0;
  bool sent = false;  // delivered by SendMessage, not posted
};

class JobWindow {
 public:
  // onReport runs inside the window procedure, before the report counts as
  // arrived.
  explicit JobWindow(std::function<void(const JobReport&)> onReport);
  ~JobWindow();
  HWND Handle() const { return m_hwnd; }

  // Pumps messages until a report arrives; false when none came within the
  // bound (a hung job).
  bool WaitForReport(JobReport& report, DWORD boundMs = 120000);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND m_hwnd = nullptr;
  std::function<void(const JobReport&)> m_onReport;
  bool m_arrived = false;
  JobReport m_report;
};
