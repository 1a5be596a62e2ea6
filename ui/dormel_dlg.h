#pragma once
#include <optional>
#include <string>

#include "core/preparation_controller.h"
#include "frame/bitmap_button.h"
#include "frame/dialog.h"
#include "frame/wnd.h"
#include "picture/picture_ex.h"
#include "skin_background.h"
#include "web/explorer.h"
#include "win32/command_processor.h"
#include "win32/listing_ports.h"
#include "win32/resource_strings.h"
#include "win32/win32_workspace.h"
#include "win32/worker_launcher.h"

// The main dialog: the whole user interface. It hosts the target list, the
// boot-mode radio buttons, the listing check box, the buttons, the status
// label, the busy animation and the browser panel, and routes every event
// to the preparation controller, which it shows.
class CdormelDlg : public CDialogEx, private IControllerView, private ITargetList {
 public:
  CdormelDlg();

  // Loads the skin's pictures ahead, on the calling thread, for the dialog
  // to take when it asks for them (frame/program_bitmaps.h).
  static void PreloadSkinPictures();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // The framework's OK and Cancel commands end the dialog only when the
  // controller agrees (it asks while a job runs).
  void OnOK() override;
  void OnCancel() override;

 private:
  // Window messages.
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnClose();
  LRESULT OnJobDone(WPARAM wParam, LPARAM lParam);
  LRESULT OnMakeConfirmed(WPARAM wParam, LPARAM lParam);
  LRESULT OnMakeWay(WPARAM wParam, LPARAM lParam);

  // Control notifications, handed to the controller.
  void OnBnClickedRefresh() { m_controller.OnBnClickedRefresh(); }
  void OnBnClickedStart() { m_controller.OnBnClickedStart(); }
  void OnBnClickedHddMode() { m_controller.OnBnClickedHddMode(); }
  void OnBnClickedZipMode() { m_controller.OnBnClickedZipMode(); }
  void OnBnClickedRestore() { m_controller.OnBnClickedRestore(); }
  void OnCbnSelchangeTarget() { m_controller.OnCbnSelchangeTarget(); }
  void OnBnClickedPortableDisk() { m_controller.OnBnClickedPortableDisk(); }
  void OnBnClickedExit() { m_controller.OnBnClickedExit(); }

  void AddAboutItemToWindowMenu();
  void CheckForUpdate();
  void OnDestroy();

  // The skin (dormel_skin.cpp): the background picture, the button faces,
  // the green transparent texts, dragging by any free point, the title
  // buttons and the status label's clean background.
  void LoadSkinButtons();
  BOOL OnEraseBkgnd(CDC* pDC);
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  LRESULT OnNcHitTest(POINT point);
  void OnBnClickedMinimize();
  void OnBnClickedClose();
  void RepaintStatusBackground();

  // How the controller sees the dialog.
  bool IsButtonChecked(int controlId) override;
  void SetButtonChecked(int controlId, bool checked) override;
  void ShowStatusText(const std::string& text) override;
  void StartBusyAnimation() override;
  void StopBusyAnimation() override;
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  void ShowMakeConfirmation() override;
  void CloseByDefault() override;
  void EndWithCancel() override;

  // The target list as the controller sees it.
  void RemoveAll() override;
  void AddEntry(const std::string& text) override;
  void SetPrompt(const std::string& text) override;
  std::optional<std::string> SelectedEntry() override;

  HICON m_hAppIcon = nullptr;  // shared icon resource: nothing to release
  HDC m_hDialogDC = nullptr;   // the client area as shown: the status label's repaint source
  CSkinBackground m_background;  // the skin's picture, from the first erase on
  CExplorer1 m_browser;
  CComboBox m_comboTarget;
  CButton m_checkPortableDisk;
  CPictureEx m_picture;

  // The controller and the Windows side of its ports.
  CResourceStrings m_strings;
  CWin32Workspace m_workspace;
  CWorkerLauncher m_workers;
  CWin32Drives m_drives;
  CCommandProcessor m_commandProcessor;
  CPreparationController m_controller;

  CBitmapButton m_btnStart;
  CBitmapButton m_btnRestore;
  CBitmapButton m_btnExit;
  CBitmapButton m_btnRefresh;
  CBitmapButton m_btnMinimize;
  CBitmapButton m_btnClose;
  CStatic m_statusLabel;

  DECLARE_MESSAGE_MAP()
};
