#include "dormel_app.h"

#include <windows.h>
#include <commctrl.h>

#include "dormel_dlg.h"

CdormelApp theApp;

BOOL CdormelApp::InitInstance() {
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&classes);
  CWinApp::InitInstance();

  CdormelDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  // No message loop of the application's own: the process ends here.
  return FALSE;
}
