// The baseline of the start-up benchmark: the main dialog's template shown
// by the same framework, with nothing else to do.
#include "frame/dialog.h"
#include "frame/win_app.h"
#include "res/resource_ids.h"

namespace {

class CMinimalApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    CDialogEx dialog(IDD_MAIN);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    return FALSE;
  }
};

CMinimalApp theApp;

}  // namespace
