// The message-map rows of painting and hit testing: each colour request
// reaches the one colour handler with its kind and returns its brush
// directly; the erase and the hit test return their results through the
// dialog's message result, and a hit test left to the default gets the
// platform's answer.

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "frame/dialog.h"
#include "test_dialogs.h"

namespace {

class PaintRowsDialog : public CDialogEx {
 public:
  PaintRowsDialog() : CDialogEx(IDD_FRAME_TEST) {}

  std::vector<UINT> kinds;        // of the colour requests, as the handler saw them
  std::vector<LRESULT> answers;   // to the requests sent below, in order
  bool controlSeen = false;       // the colour handler got the control asked for
  bool eraseGotTheDc = false;

 protected:
  BOOL OnInitDialog() override {
    CDialogEx::OnInitDialog();
    const HWND label = GetDlgItem(IDC_TEST_STATIC);
    const HDC dc = CreateCompatibleDC(nullptr);
    for (UINT message = WM_CTLCOLORMSGBOX; message <= WM_CTLCOLORSTATIC; ++message)
      answers.push_back(SendMessage(message, reinterpret_cast<WPARAM>(dc),
                                    reinterpret_cast<LPARAM>(label)));
    answers.push_back(SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)));
    eraseGotTheDc = m_erasedDc == dc;
    RECT client = GetClientRect();
    ClientToScreen(client);
    answers.push_back(SendMessage(WM_NCHITTEST, 0, MAKELPARAM(client.left + 1, client.top + 1)));
    answers.push_back(SendMessage(WM_NCHITTEST, 0, MAKELPARAM(client.right + 50, client.top)));
    DeleteDC(dc);
    EndDialog(IDOK);
    return TRUE;
  }

 private:
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    kinds.push_back(nCtlColor);
    controlSeen = pWnd->GetDlgCtrlID() == IDC_TEST_STATIC && pDC->GetSafeHdc();
    if (nCtlColor == CTLCOLOR_STATIC) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    return CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
  }
  BOOL OnEraseBkgnd(CDC* pDC) {
    m_erasedDc = pDC->GetSafeHdc();
    return TRUE;
  }
  // Inside the client area a caption; elsewhere the default.
  LRESULT OnNcHitTest(POINT point) {
    RECT client = GetClientRect();
    ClientToScreen(client);
    if (PtInRect(&client, point)) return HTCAPTION;
    Default();
    return 0;
  }

  HDC m_erasedDc = nullptr;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintRowsDialog)
  ON_WM_ERASEBKGND()
  ON_WM_NCHITTEST()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

}  // namespace

TEST(PaintRows, ReachTheirHandlersAndReturnTheirResults) {
  PaintRowsDialog dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.kinds, (std::vector<UINT>{CTLCOLOR_MSGBOX, CTLCOLOR_EDIT, CTLCOLOR_LISTBOX,
                                             CTLCOLOR_BTN, CTLCOLOR_DLG, CTLCOLOR_SCROLLBAR,
                                             CTLCOLOR_STATIC}));
  EXPECT_TRUE(dialog.controlSeen);
  ASSERT_EQ(dialog.answers.size(), 10u);
  EXPECT_EQ(dialog.answers[CTLCOLOR_EDIT],
            reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW)))
      << "the platform's brush of an edit control";
  EXPECT_EQ(dialog.answers[CTLCOLOR_STATIC], reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
  EXPECT_EQ(dialog.answers[7], TRUE) << "erased";
  EXPECT_TRUE(dialog.eraseGotTheDc);
  EXPECT_EQ(dialog.answers[8], HTCAPTION);
  EXPECT_EQ(dialog.answers[9], HTNOWHERE) << "the platform's answer outside the window";
}
