#pragma once
#include <windows.h>

class CWnd;

// The application object: exactly one, constructed statically. The entry
// point runs its InitInstance; the process ends when that returns FALSE
// (the program runs its main dialog modally inside it).
class CWinApp {
 public:
  CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;
  virtual ~CWinApp();

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }

  CWnd* m_pMainWnd = nullptr;  // the window every worker reports to
};

CWinApp* AfxGetApp();
// The application's main window, or nullptr.
CWnd* AfxGetMainWnd();
