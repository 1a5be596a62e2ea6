// The browser panel in a dialog of the framework: the web browser control
// hosted in place in its template entry's rectangle, navigated to the
// address it was given, let go of when the dialog ends; and the offline
// branch of the update check.

#include <gtest/gtest.h>

#include <windows.h>
#include <exdisp.h>

#include <functional>
#include <string>

#include "core/preparation_controller.h"
#include "frame/dialog.h"
#include "panel_dialogs.h"
#include "res/resource_ids.h"
#include "tests/win32/support/wine_workspace.h"
#include "web/explorer.h"
#include "web/update_check.h"

namespace {

// The panel with what the tests read back from its control.
class ObservedExplorer : public CExplorer1 {
 public:
  bool HostsControl() const { return m_pControl != nullptr; }
  // The control's LocationURL; empty while it has none.
  std::wstring LocationUrl() const {
    Microsoft::WRL::ComPtr<IWebBrowser2> browser;
    BSTR location = nullptr;
    if (!m_pControl || FAILED(m_pControl.As(&browser)) ||
        FAILED(browser->get_LocationURL(&location)) || !location)
      return L"";
    std::wstring text(location, SysStringLen(location));
    SysFreeString(location);
    return text;
  }
};

// Shows the panel, has it navigated and records what the control reports,
// then ends itself.
class PanelDialog : public CDialogEx {
 public:
  using Navigation = std::function<void(const CDialogEx&, CExplorer1&)>;
  PanelDialog(UINT templateId, Navigation navigation)
      : CDialogEx(templateId), m_navigation(std::move(navigation)) {}
  PanelDialog(UINT templateId, const std::string& address)
      : PanelDialog(templateId, [address](const CDialogEx&, CExplorer1& panel) {
          panel.Navigate(address);
        }) {}

  ObservedExplorer browser;
  bool hostedWhileShown = false;
  HWND panelWindow = nullptr;
  RECT panelRect = {};
  RECT expectedRect = {};
  bool panelVisible = false;
  std::wstring location;

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_BROWSER, browser); }
  BOOL OnInitDialog() override {
    CDialogEx::OnInitDialog();
    hostedWhileShown = browser.HostsControl();
    panelWindow = GetDlgItem(IDC_BROWSER);
    if (panelWindow) {
      ::GetWindowRect(panelWindow, &panelRect);
      MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&panelRect), 2);
      // The dialog itself is not shown yet: the panel's own style tells.
      panelVisible = (GetWindowLongW(panelWindow, GWL_STYLE) & WS_VISIBLE) != 0;
    }
    expectedRect = {18, 67, 18 + 416, 67 + 188};
    MapDialogRect(m_hWnd, &expectedRect);
    m_navigation(*this, browser);
    location = WaitForLocation();
    EndDialog(IDOK);
    return TRUE;
  }

 private:
  // The control navigates on its own time: its messages are pumped until
  // it reports a location, for a bounded time.
  std::wstring WaitForLocation() {
    if (!browser.HostsControl()) return L"";
    const ULONGLONG deadline = GetTickCount64() + 10000;
    std::wstring url;
    while ((url = browser.LocationUrl()).empty() && GetTickCount64() < deadline) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      Sleep(20);
    }
    return url;
  }

  Navigation m_navigation;
};

}  // namespace

TEST(BrowserPanel, HostedInPlaceInItsTemplateRectangleAndLetGoAtTheEnd) {
  for (int run = 1; run <= 2; ++run) {  // the second dialog hosts anew
    SCOPED_TRACE(run);
    PanelDialog dialog(IDD_MAIN, "http://update.ornak.invalid/vavozara.htm");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.hostedWhileShown);
    ASSERT_NE(dialog.panelWindow, nullptr) << "the control's window carries the panel's id";
    EXPECT_TRUE(dialog.panelVisible);
    EXPECT_TRUE(EqualRect(&dialog.panelRect, &dialog.expectedRect))
        << dialog.panelRect.left << "," << dialog.panelRect.top << " " << dialog.panelRect.right
        << "," << dialog.panelRect.bottom;
    EXPECT_FALSE(dialog.browser.HostsControl()) << "released with the dialog's window";
    EXPECT_FALSE(IsWindow(dialog.panelWindow));
  }
}

TEST(BrowserPanel, NavigateHandsTheControlTheAddress) {
  const struct {
    const char* address;
    const wchar_t* location;
  } cases[] = {
      {"http://update.ornak.invalid/vavozara.htm", L"http://update.ornak.invalid/vavozara.htm"},
      {"C:\\default\\2.html", L"file://C:\\default\\2.html"},
      {"C:\\启动 盘\\default\\2.html", L"file://C:\\启动 盘\\default\\2.html"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.address);
    PanelDialog dialog(IDD_MAIN, row.address);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.location, row.location);
  }
}

TEST(BrowserPanel, WithoutItsControlTheDialogComesUpAndNavigatingDoesNothing) {
  PanelDialog dialog(IDD_UNREGISTERED_CONTROL, "http://update.ornak.invalid/vavozara.htm");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(dialog.hostedWhileShown);
  EXPECT_EQ(dialog.panelWindow, nullptr);
  EXPECT_EQ(dialog.location, L"");
}

// With the server's port closed the download fails at once: the panel gets
// the local page under the current directory, and the temp directory gets
// nothing.
TEST(BrowserPanel, UpdateCheckWithoutTheServerShowsTheLocalPageOfTheStartDirectory) {
  WineWorkspace workspace("ornak panel");
  g_strTempDir = workspace.TempDir();
  const std::string startDirectory = workspace.TempDir() + "启动 盘";
  CreateDirectoryA(startDirectory.c_str(), nullptr);
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, previous);
  SetCurrentDirectoryA(startDirectory.c_str());

  PanelDialog dialog(IDD_MAIN, [](const CDialogEx& owner, CExplorer1& panel) {
    RunUpdateCheck(owner, panel, "http://127.0.0.1:1");
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  SetCurrentDirectoryA(previous);

  wchar_t expected[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, (startDirectory + "\\default\\2.html").c_str(), -1, expected,
                      MAX_PATH);
  EXPECT_EQ(dialog.location, L"file://" + std::wstring(expected));
  EXPECT_FALSE(workspace.Exists("version.ini"));
}
