/*
 * Joins the dialog's controls to the preparation controller. Window messages and clicks arrive
 * through the message map and go to m_controller, which acts on the dialog in turn through the
 * IControllerView and ITargetList overrides. The controls must be attached before the controller
 * is first used, so OnInitDialog runs the base class first. OnOK and OnCancel ask the controller
 * before ending the dialog; EndWithCancel calls the base class directly and so does not ask a
 * second time.
 */
#include "dormel_dlg.h"

#include "about_dlg.h"
#include "confirm_dlg.h"
#include "core/job_messages.h"
#include "core/second_start.h"
#include "core/texts.h"
#include "frame/paint_dc.h"
#include "res/resource_ids.h"
#include "startup_marks.h"
#include "web/update_check.h"
#include "web/update_server.h"

namespace {
// The low four bits of a system command belong to the system.
constexpr UINT kSystemCommandMask = 0xFFF0;
}  // namespace

// The dialog is passed twice, once for each of its two private interfaces. The other ports are
// members declared before m_controller, so they are constructed before it and destroyed after it;
// keep that order in the class.
CdormelDlg::CdormelDlg()
    : CDialogEx(IDD_MAIN),
      m_controller(ControllerPorts{*this, m_strings, m_workspace, m_workers, *this, m_drives,
                                   m_commandProcessor}) {
  // The skin's pictures are drawn 1:1: the dialog keeps their pixels at
  // every dpi.
  LayOutInDesignPixels();
  m_hAppIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP));
}

// The boot-mode radio buttons have no member here: IsButtonChecked and SetButtonChecked reach
// buttons by control id.
void CdormelDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_BROWSER, m_browser);
  DDX_Control(pDX, IDC_TARGET_LIST, m_comboTarget);
  DDX_Control(pDX, IDC_PORTABLE_DISK, m_checkPortableDisk);
  DDX_Control(pDX, IDC_ANIMATION, m_picture);
  DDX_Control(pDX, IDC_START, m_btnStart);
  DDX_Control(pDX, IDC_RESTORE, m_btnRestore);
  DDX_Control(pDX, IDC_EXIT, m_btnExit);
  DDX_Control(pDX, IDC_REFRESH, m_btnRefresh);
  DDX_Control(pDX, IDC_SKIN_MINIMIZE, m_btnMinimize);
  DDX_Control(pDX, IDC_SKIN_CLOSE, m_btnClose);
  DDX_Control(pDX, IDC_STATUS, m_statusLabel);
}

BEGIN_MESSAGE_MAP(CdormelDlg)
  ON_WM_SYSCOMMAND()
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_MESSAGE(UM_JOB_DONE, OnJobDone)
  ON_MESSAGE(UM_MAKE_CONFIRMED, OnMakeConfirmed)
  ON_MESSAGE(UM_MAKE_WAY, OnMakeWay)
  ON_BN_CLICKED(IDC_REFRESH, OnBnClickedRefresh)
  ON_BN_CLICKED(IDC_START, OnBnClickedStart)
  ON_BN_CLICKED(IDC_RADIO_HDD, OnBnClickedHddMode)
  ON_BN_CLICKED(IDC_RADIO_ZIP, OnBnClickedZipMode)
  ON_BN_CLICKED(IDC_RESTORE, OnBnClickedRestore)
  ON_CBN_SELCHANGE(IDC_TARGET_LIST, OnCbnSelchangeTarget)
  ON_BN_CLICKED(IDC_PORTABLE_DISK, OnBnClickedPortableDisk)
  ON_BN_CLICKED(IDC_EXIT, OnBnClickedExit)
  ON_WM_CLOSE()
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(IDC_SKIN_CLOSE, OnBnClickedClose)
  ON_BN_CLICKED(IDC_SKIN_MINIMIZE, OnBnClickedMinimize)
  ON_WM_NCHITTEST()
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CdormelDlg::OnInitDialog() {
  // Each mark names the phase that has just ended, not the one that follows.
  MarkStartupPhase("dialog window and controls");
  CDialogEx::OnInitDialog();
  MarkStartupPhase("browser control");
  AddAboutItemToWindowMenu();
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hAppIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hAppIcon));
  // Held for the dialog's whole life and given back in OnDestroy.
  m_hDialogDC = ::GetDC(m_hWnd);
  LoadSkinButtons();
  MarkStartupPhase("window menu, icon and skin buttons");

  // Comes after the controls are attached, because the controller reaches them through the
  // interfaces it was given.
  m_controller.PrepareWorkspace();
  m_controller.ListDriveLetters();
  m_controller.ResetBootMode();
  MarkStartupPhase("workspace and first listing");
  CheckForUpdate();
  MarkStartupPhase("update check");
  // TRUE leaves it to the system to set the initial focus.
  return TRUE;
}

void CdormelDlg::AddAboutItemToWindowMenu() {
  const HMENU systemMenu = GetSystemMenu(FALSE);
  if (!systemMenu) return;
  const std::wstring aboutText = m_strings.LoadWideText(IDS_ABOUTBOX);
  // Tested before anything is appended, so a missing text does not leave a separator with no item
  // below it.
  if (aboutText.empty()) return;
  AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(systemMenu, MF_STRING, ID_SYSMENU_ABOUT, aboutText.c_str());
}

// The client area's device context goes back to its window while that
// window still exists; the dialog's own handling of the message follows.
void CdormelDlg::OnDestroy() {
  if (m_hDialogDC) ReleaseDC(m_hWnd, m_hDialogDC);
  m_hDialogDC = nullptr;
  Default();
}

void CdormelDlg::CheckForUpdate() { RunUpdateCheck(*this, m_browser, kUpdateServer); }

void CdormelDlg::OnSysCommand(UINT nID, LPARAM) {
  // The low bits can be set on arrival: 0xF012 masked gives 0xF010, which is SC_MOVE. For the same
  // reason ID_SYSMENU_ABOUT can match only if its own low four bits are zero.
  if ((nID & kSystemCommandMask) == ID_SYSMENU_ABOUT) {
    CAboutDlg about;
    about.DoModal();
  } else {
    Default();
  }
}

// Minimised, the window shows its icon centred; otherwise the background
// is painted on erase.
void CdormelDlg::OnPaint() {
  if (!IsIconic()) {
    // Default processing validates the update region; without that, WM_PAINT would keep coming.
    Default();
    return;
  }
  CPaintDC dc(m_hWnd);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  const int cxIcon = GetSystemMetrics(SM_CXICON);
  const int cyIcon = GetSystemMetrics(SM_CYICON);
  const RECT rect = GetClientRect();
  // The added 1 rounds an odd remainder up: a 37-pixel client area and a 32-pixel icon give (5 +
  // 1) / 2 = 3, a 36-pixel one gives 5 / 2 = 2.
  const int x = (rect.right - rect.left - cxIcon + 1) / 2;
  const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
  DrawIcon(dc.GetSafeHdc(), x, y, m_hAppIcon);
}

HCURSOR CdormelDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hAppIcon); }

void CdormelDlg::OnClose() { m_controller.OnClose(); }

LRESULT CdormelDlg::OnJobDone(WPARAM wParam, LPARAM lParam) {
  return m_controller.OnJobDone(static_cast<int>(wParam), static_cast<int>(lParam));
}

LRESULT CdormelDlg::OnMakeConfirmed(WPARAM, LPARAM) { return m_controller.OnMakeConfirmed(); }

// The quit message ends every modal loop, a box's that is open included,
// down to the main dialog's: the program ends as a whole.
LRESULT CdormelDlg::OnMakeWay(WPARAM, LPARAM) {
  // The result answers the sender: 0 means this copy stays, 1 that it is ending.
  if (!m_controller.MakeWayForAnotherCopy()) return 0;
  // This only requests the quit, so the handler still returns its 1 before the modal loops unwind.
  PostQuitMessage(0);
  return 1;
}

bool CdormelDlg::IsButtonChecked(int controlId) {
  return IsDlgButtonChecked(m_hWnd, controlId) == BST_CHECKED;
}

void CdormelDlg::SetButtonChecked(int controlId, bool checked) {
  CheckDlgButton(m_hWnd, controlId, checked ? BST_CHECKED : BST_UNCHECKED);
}

// The label is transparent and never erases its old text itself.
void CdormelDlg::ShowStatusText(const std::string& text) {
  RepaintStatusBackground();
  m_statusLabel.SetWindowText(text);
}

// The results are not looked at: without the animation a job still runs,
// and shows its status text.
void CdormelDlg::StartBusyAnimation() {
  m_picture.LoadGifResource();
  m_picture.StartPlayback();
}

void CdormelDlg::StopBusyAnimation() { m_picture.StopPlayback(); }

void CdormelDlg::ShowMessage(const std::string& text) { MessageBox(text, kMessageCaption, MB_OK); }

bool CdormelDlg::AskYesNo(const std::string& text) {
  // No is the default button, so a stray Enter does not agree. A box that fails to open counts as
  // No too.
  return MessageBox(text, kMessageCaption, MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

// The answer does not come back from DoModal: on OK the box posts UM_MAKE_CONFIRMED, which reaches
// OnMakeConfirmed later.
void CdormelDlg::ShowMakeConfirmation() {
  CSsfeDig confirmation;
  confirmation.DoModal();
}

// Default acts on the message being handled at the moment, so this makes sense only when called
// from within a message handler such as OnClose.
void CdormelDlg::CloseByDefault() { Default(); }

// The controller has agreed already.
void CdormelDlg::EndWithCancel() { CDialogEx::OnCancel(); }

void CdormelDlg::OnOK() {
  if (m_controller.ConfirmEnd()) CDialogEx::OnOK();
}

void CdormelDlg::OnCancel() {
  if (m_controller.ConfirmEnd()) CDialogEx::OnCancel();
}

void CdormelDlg::RemoveAll() { m_comboTarget.ResetContent(); }

void CdormelDlg::AddEntry(const std::string& text) { m_comboTarget.AddString(text); }

// Sets the combo box's own text and adds no entry to the list, which SelectedEntry reads from.
void CdormelDlg::SetPrompt(const std::string& text) { m_comboTarget.SetWindowText(text); }

std::optional<std::string> CdormelDlg::SelectedEntry() {
  const int index = m_comboTarget.GetCurSel();
  // Index 0 is a real entry; only CB_ERR means that nothing is selected, and it must not reach
  // GetLBText.
  if (index == CB_ERR) return std::nullopt;
  return m_comboTarget.GetLBText(index);
}
