/*
 * Runs a modal dialog from a template and routes its messages to the object behind it. DoModal
 * passes the object along as the creation parameter; DialogProc stores it with the window at
 * WM_INITDIALOG and fetches it for later messages. OnInitDialog starts the data exchange, which
 * records the members bound to controls. HandleMessage offers a message to the message map, then
 * to the bound control, and last treats OK and Cancel itself. Members are recorded as plain
 * pointers, so they must live as long as the dialog runs.
 */
#include "dialog.h"

#include <algorithm>

#include "hosted_control.h"
#include "win_app.h"

void DDX_Control(CDataExchange* pDX, int controlId, CWnd& control) {
  control.Subclass(pDX->m_dialog.GetDlgItem(controlId));
  pDX->m_dialog.BindControl(control);
}

INT_PTR CDialogEx::DoModal() {
  if (!m_template.Load(static_cast<WORD>(m_templateId))) return -1;
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  // Without a parent the main window becomes the owner, except when this dialog is itself the main
  // window.
  if (!owner && AfxGetMainWnd() != this && AfxGetMainWnd()) owner = AfxGetMainWnd()->m_hWnd;
  // A Unicode dialog: its controls take the template's texts as they are
  // stored, in UTF-16, whatever the system's code page.
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), m_template.Template(),
                                                 owner, &CDialogEx::DialogProc,
                                                 reinterpret_cast<LPARAM>(this));
  m_hWnd = nullptr;
  m_boundControls.clear();
  // The design's font can go only now, when the controls that were drawing with it no longer
  // exist.
  m_designLayout.Release();
  return result;
}

RECT CDialogEx::DialogUnitsToPixels(const RECT& dialogUnits) const {
  if (m_designLayout.IsApplied()) return m_designLayout.ToPixels(dialogUnits);
  RECT rect = dialogUnits;
  MapDialogRect(m_hWnd, &rect);
  return rect;
}

const HostedControlSite* CDialogEx::FindHostedControl(int controlId) const {
  const auto& sites = m_template.HostedControls();
  const auto site = std::find_if(sites.begin(), sites.end(),
                                 [controlId](const HostedControlSite& s) { return s.id == controlId; });
  return site == sites.end() ? nullptr : &*site;
}

// Owner drawing is the control's own business: the request goes to the
// member bound to the control.
bool CDialogEx::PassToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message != WM_DRAWITEM) return false;
  const HWND item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
  for (CWnd* control : m_boundControls)
    if (control->m_hWnd == item) return control->OnChildNotify(message, wParam, lParam, result);
  return false;
}

void CDialogEx::UnbindHostedControls() {
  for (CHostedControl* control : m_hostedControls) control->Unbind();
  m_hostedControls.clear();
}

BOOL CDialogEx::OnInitDialog() {
  CDataExchange exchange(*this);
  DoDataExchange(&exchange);
  return TRUE;
}

INT_PTR CALLBACK CDialogEx::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
    auto* dialog = reinterpret_cast<CDialogEx*>(lParam);
    dialog->m_hWnd = hwnd;
    // The layout precedes OnInitDialog, so that DialogUnitsToPixels already answers in design
    // pixels when controls are bound there.
    if (dialog->m_bDesignPixels) dialog->m_designLayout.Apply(hwnd, dialog->m_template);
    return dialog->OnInitDialog();
  }
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG, while the stored pointer is still
  // null; they get FALSE, which leaves them to the dialog manager.
  auto* dialog = reinterpret_cast<CDialogEx*>(GetWindowLongPtrA(hwnd, DWLP_USER));
  // The dialog's window goes before its children: hosted controls are let
  // go of while the windows they live in still exist.
  if (dialog && message == WM_DESTROY) dialog->UnbindHostedControls();
  return dialog ? dialog->HandleMessage(message, wParam, lParam) : FALSE;
}

INT_PTR CDialogEx::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The flag belongs to one message. If a handler calls Default() and then sends another message,
  // the inner call starts with false and puts the outer true back before it returns.
  const bool outerDefault = m_defaultRequested;  // handlers may nest through SendMessage
  m_defaultRequested = false;
  LRESULT result = 0;
  bool handled = OnMessage(message, wParam, lParam, result) ||
                 PassToControl(message, wParam, lParam, result);
  // Enter, Escape and the close box also reach this point, since the dialog manager turns them
  // into WM_COMMAND with IDOK or IDCANCEL.
  if (!handled && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == IDOK) OnOK();
    if (LOWORD(wParam) == IDCANCEL) OnCancel();
    handled = LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL;
  }
  // Default() outranks a handler that ran: its result is dropped and FALSE asks for the platform's
  // handling.
  if (m_defaultRequested) handled = false;
  m_defaultRequested = outerDefault;
  if (!handled) return FALSE;

  // These few return their result directly; every other message returns it
  // through the dialog's message result.
  switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_QUERYDRAGICON:
      return static_cast<INT_PTR>(result);
    default:
      SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
      return TRUE;
  }
}

void DDX_Control(CDataExchange* pDX, int controlId, CHostedControl& control) {
  const HostedControlSite* site = pDX->m_dialog.FindHostedControl(controlId);
  // An id without a site in the template leaves the member unbound and reports no error.
  if (!site) return;
  control.Bind(pDX->m_dialog, *site);
  pDX->m_dialog.BindHostedControl(control);
}
