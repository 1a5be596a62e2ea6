#include "dormel_app.h"

#include <windows.h>

#include "dormel_dlg.h"
#include "frame/system_dlls.h"
#include "single_instance.h"
#include "start_preloader.h"
#include "startup_marks.h"

CdormelApp theApp;

namespace {
// The name of the program's lock in the user's session.
constexpr char kProgramName[] = "OrnakUSB";
}  // namespace

BOOL CdormelApp::InitInstance() {
  MarkStartupPhase("process start to WinMain");
  // A second copy shows the first and ends before it writes anything, or
  // takes the place of a first one without administrator rights and job.
  CSingleInstance instance(kProgramName);
  if (!instance.IsFirst() && !SecondStartRuns(instance)) return FALSE;
  StartPreloading();
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_WIN95_CLASSES};
  late::InitCommonControlsEx(&classes);
  CWinApp::InitInstance();

  CdormelDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  // No message loop of the application's own: the process ends here.
  return FALSE;
}
