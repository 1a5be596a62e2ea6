// The main dialog's skin. Its pictures are drawn 1:1 and fit the design
// layout: the dialog font 13 pixels high at 96 dpi, a client area of
// 789 x 577 pixels.

#include <algorithm>
#include <iterator>

#include "dormel_dlg.h"
#include "frame/dc.h"
#include "frame/program_bitmaps.h"
#include "res/resource_ids.h"
#include "startup_marks.h"

namespace {

// The texts of the radio buttons, the check box and the status label.
constexpr COLORREF kSkinTextColour = RGB(31, 123, 19);  // 0x00137B1F

bool HasSkinText(int controlId) {
  return controlId == IDC_RADIO_HDD || controlId == IDC_RADIO_ZIP ||
         controlId == IDC_PORTABLE_DISK || controlId == IDC_STATUS;
}

// The faces of the six bitmap buttons, in the order LoadSkinButtons binds
// them: start, restore, exit, refresh, minimise, close.
struct ButtonFaces {
  UINT normal;
  UINT pressed;
};
constexpr ButtonFaces kButtonFaces[] = {
    {IDB_START_NORMAL, IDB_START_PRESSED},       {IDB_RESTORE_NORMAL, IDB_RESTORE_PRESSED},
    {IDB_EXIT_NORMAL, IDB_EXIT_PRESSED},         {IDB_REFRESH_NORMAL, IDB_REFRESH_PRESSED},
    {IDB_MINIMIZE_NORMAL, IDB_MINIMIZE_PRESSED}, {IDB_CLOSE_NORMAL, IDB_CLOSE_PRESSED}};

// Under the status label the background is one colour per row; so it is
// this far to the left, where no control lies.
constexpr int kStatusRepaintOffset = 450;

// A client area larger than the picture (another dialog font or dpi) shows
// the colour of the picture's outer frame beyond it, so that the frame seems
// to go on; the picture itself keeps its pixel size.
constexpr COLORREF kOuterFrameColour = RGB(38, 140, 46);

}  // namespace

void CdormelDlg::LoadSkinButtons() {
  CBitmapButton* const buttons[] = {&m_btnStart,   &m_btnRestore,  &m_btnExit,
                                    &m_btnRefresh, &m_btnMinimize, &m_btnClose};
  static_assert(std::size(buttons) == std::size(kButtonFaces));
  for (std::size_t i = 0; i < std::size(buttons); ++i)
    buttons[i]->LoadBitmaps(kButtonFaces[i].normal, kButtonFaces[i].pressed, 0, 0);
}

// In the order the dialog asks for them: the button faces during its
// initialisation, the background at its first erase.
void CdormelDlg::PreloadSkinPictures() {
  for (const ButtonFaces& faces : kButtonFaces) PreloadProgramBitmaps({faces.normal, faces.pressed});
  PreloadProgramBitmaps({IDB_BACKGROUND});
}

// The picture is loaded at the first erase and kept, in its off-screen
// device context, for the dialog's life: loading it anew at every erase made
// a repaint nearly four times as slow under Wine.
BOOL CdormelDlg::OnEraseBkgnd(CDC* pDC) {
  const bool loaded = m_background.Load(IDB_BACKGROUND, pDC->GetSafeHdc());
  const SIZE pictureSize = m_background.Size();
  const RECT client = GetClientRect();
  const LONG width = std::min(client.right, pictureSize.cx);
  const LONG height = std::min(client.bottom, pictureSize.cy);
  if (loaded) pDC->BitBlt(0, 0, width, height, m_background.GetSafeHdc(), 0, 0, SRCCOPY);
  if (client.right > width)
    pDC->FillSolidRect({width, 0, client.right, client.bottom}, kOuterFrameColour);
  if (client.bottom > height)
    pDC->FillSolidRect({0, height, width, client.bottom}, kOuterFrameColour);
  MarkStartupPhase("first paint");
  return TRUE;
}

HBRUSH CdormelDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  const HBRUSH base = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
  if (!HasSkinText(pWnd->GetDlgCtrlID())) return base;
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(kSkinTextColour);
  return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

// The whole client area acts as a caption: dragging it moves the window.
// Controls that take the mouse never ask; the border keeps its default.
LRESULT CdormelDlg::OnNcHitTest(POINT point) {
  RECT client = GetClientRect();
  ClientToScreen(client);
  if (PtInRect(&client, point)) return HTCAPTION;
  Default();
  return 0;
}

// The dialog has no minimise box of its own.
void CdormelDlg::OnBnClickedMinimize() { ShowWindow(SW_MINIMIZE); }

// A cancel, not a close request: the tool file stays in the temp directory.
void CdormelDlg::OnBnClickedClose() { OnCancel(); }

// Copies plain background, as the dialog shows it, over the label.
void CdormelDlg::RepaintStatusBackground() {
  RECT label = m_statusLabel.GetWindowRect();
  ScreenToClient(label);
  const CClientDC labelDC(m_statusLabel.m_hWnd);
  labelDC.BitBlt(0, 0, label.right - label.left, label.bottom - label.top, m_hDialogDC,
                 label.left - kStatusRepaintOffset, label.top, SRCCOPY);
}
