// The dialog framework on a template of its own: hosted controls taken out,
// data exchange, message-map dispatch and the default handling.

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "frame/dialog.h"
#include "frame/hosted_control.h"
#include "test_dialogs.h"

namespace {

// Messages from WM_APP up are left to applications, so the system sends none of these by itself.
constexpr UINT kFirst = WM_APP + 1;
constexpr UINT kCloseWithDefault = WM_APP + 2;
constexpr UINT kPaintLabel = WM_APP + 3;

// Keeps a copy of the site it was bound to; the dialog unbinds it when its
// window goes.
class RecordingSite : public CHostedControl {
 public:
  void Bind(CDialogEx& dialog, const HostedControlSite& site) override {
    CHostedControl::Bind(dialog, site);
    // The test reads the site after DoModal has returned, so it needs a copy that outlives the
    // binding. Unbind clears only the flag and leaves this copy in place.
    boundSite = site;
    bound = true;
  }
  void Unbind() override {
    CHostedControl::Unbind();
    bound = false;
  }
  std::optional<HostedControlSite> boundSite;
  bool bound = false;
};

// A bound control with a message map of its own: it sees its paint and
// destroy messages and leaves the rest to the control's own procedure.
class RecordingStatic : public CStatic {
 public:
  int paints = 0;
  bool destroyed = false;
  std::string textWhileBound;

 private:
  // Stands in for the control's own painting and reads the text at that moment, while the window
  // still exists.
  void OnPaint() {
    ++paints;
    textWhileBound = std::string(8, '\0');
    // At most 7 bytes and a terminator fit. The label's two characters take 4 bytes in code page
    // 936, and the resize to the returned length drops the padding.
    textWhileBound.resize(GetWindowTextA(m_hWnd, textWhileBound.data(), 8));
    // Nothing here calls BeginPaint, so without this the area would stay invalid and WM_PAINT
    // would keep coming.
    ValidateRect(m_hWnd, nullptr);
  }
  void OnDestroy() {
    destroyed = true;
    // The base handler still has to see the message, as this one replaces it in the map.
    CStatic::OnDestroy();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingStatic)
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

// Runs a script of posted messages against itself and records what its
// handlers saw.
class TestDialog : public CDialogEx {
 public:
  // A message of the script; its lParam is not recorded, as no handler here reads one.
  struct Posted {
    UINT message;
    WPARAM wParam;
  };
  explicit TestDialog(std::vector<Posted> script)
      : CDialogEx(IDD_FRAME_TEST), m_script(std::move(script)) {}

  std::vector<std::string> calls;
  // These two start at the opposite of what the test expects, so a dialog whose OnInitDialog never
  // ran fails both checks.
  bool controlsThere = false;
  bool hostedControlCreated = true;
  std::string comboText;
  RecordingSite hosted;
  RecordingStatic label;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, IDC_TEST_COMBO, m_combo);
    DDX_Control(pDX, IDC_TEST_HOSTED, hosted);
    DDX_Control(pDX, IDC_TEST_STATIC, label);
  }
  BOOL OnInitDialog() override {
    CDialogEx::OnInitDialog();
    controlsThere = GetDlgItem(IDC_TEST_BUTTON) && GetDlgItem(IDC_TEST_STATIC) && m_combo.m_hWnd;
    hostedControlCreated = GetDlgItem(IDC_TEST_HOSTED) != nullptr;
    // Added in reverse, so reading them back as "甲乙" proves that the box sorts.
    m_combo.AddString("乙");
    m_combo.AddString("甲");
    comboText = m_combo.GetLBText(0) + m_combo.GetLBText(1);
    // Posted messages wait until the modal loop runs and then arrive in script order, so the
    // handlers work on a finished dialog.
    for (const Posted& posted : m_script) PostMessage(posted.message, posted.wParam);
    return TRUE;
  }

 private:
  void OnButton() { calls.push_back("button"); }
  LRESULT OnFirst(WPARAM, LPARAM) {
    calls.push_back("first");
    return 0;
  }
  // Shares kFirst with OnFirst but stands after it in the map; "shadowed" in the calls would mean
  // that a later entry had won.
  LRESULT OnShadowed(WPARAM, LPARAM) {
    calls.push_back("shadowed");
    return 0;
  }
  // A modal dialog shows itself only once its queue is empty.
  LRESULT OnPaintLabel(WPARAM, LPARAM) {
    // A hidden window gets no paint message, so the dialog is shown first. RDW_UPDATENOW then has
    // the label painted before RedrawWindow returns, and so before the next posted message can end
    // the dialog.
    ShowWindow(SW_SHOW);
    RedrawWindow(label.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 0;
  }
  LRESULT OnCloseWithDefault(WPARAM, LPARAM) {
    calls.push_back("close by default");
    // Goes through WM_CLOSE and does not end the dialog itself, so that OnClose and the default
    // handling behind it are both exercised.
    PostMessage(WM_CLOSE);
    return 0;
  }
  void OnClose() {
    calls.push_back("close");
    // Passes the message on to the default handling, which ends the dialog as a cancel; without it
    // DoModal would not return.
    Default();
  }

  std::vector<Posted> m_script;
  CComboBox m_combo;
  DECLARE_MESSAGE_MAP()
};

// Entries are tried from top to bottom and the first match wins, so the order of the two kFirst
// lines matters.
BEGIN_MESSAGE_MAP(TestDialog)
  ON_BN_CLICKED(IDC_TEST_BUTTON, OnButton)
  ON_MESSAGE(kFirst, OnFirst)
  ON_MESSAGE(kFirst, OnShadowed)
  ON_MESSAGE(kCloseWithDefault, OnCloseWithDefault)
  ON_MESSAGE(kPaintLabel, OnPaintLabel)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

}  // namespace

// WM_COMMAND carries the control's id in the low word and the notification code in the high word.
const WPARAM kButtonClicked = MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED);

// The script is a single cancel, so the dialog closes at once and the test looks at what its
// members recorded.
TEST(Dialog, HostedControlIsTakenOutAndKeptForHosting) {
  TestDialog dialog({{WM_COMMAND, IDCANCEL}});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(dialog.controlsThere) << "the controls around the hosted one are created";
  EXPECT_FALSE(dialog.hostedControlCreated);
  EXPECT_FALSE(dialog.hosted.bound) << "unbound when the dialog's window went";
  ASSERT_TRUE(dialog.hosted.boundSite.has_value());
  const HostedControlSite& site = *dialog.hosted.boundSite;
  EXPECT_EQ(site.id, IDC_TEST_HOSTED);
  EXPECT_EQ(site.classIdText, L"{8856F961-340A-11D0-A96B-00C04FD705A2}");
  EXPECT_EQ(site.rectDialogUnits.left, 10);
  EXPECT_EQ(site.rectDialogUnits.bottom, 70);
  EXPECT_EQ(std::string(site.initialState.begin(), site.initialState.end()), "abcd");
}

// What a layout in design pixels reads from the template: its font, its
// size, and the controls the dialog manager creates, in their order.
TEST(DialogTemplate, KeepsTheFontTheSizeAndTheCreatedControls) {
  CDialogTemplate dialogTemplate;
  ASSERT_TRUE(dialogTemplate.Load(IDD_FRAME_TEST));
  const TemplateFont& font = dialogTemplate.Font();
  EXPECT_EQ(font.pointSize, 9);
  EXPECT_EQ(font.weight, 400);
  EXPECT_EQ(font.charset, 134);
  EXPECT_EQ(font.typeface, L"新宋体");
  EXPECT_EQ(dialogTemplate.SizeDialogUnits().cx, 200);
  EXPECT_EQ(dialogTemplate.SizeDialogUnits().cy, 100);
  std::vector<int> ids;
  for (const TemplateControl& control : dialogTemplate.Controls()) ids.push_back(control.id);
  EXPECT_EQ(ids, (std::vector<int>{IDC_TEST_BUTTON, IDC_TEST_COMBO, IDC_TEST_STATIC,
                                   IDC_TEST_BITMAP_BUTTON}))
      << "the hosted control is not created";
  // Index 2 is the static control, by the order of ids just checked. Its rectangle holds edges and
  // not sizes: 10 to 110 and 80 to 90 make 100 by 10 dialog units.
  const RECT label = dialogTemplate.Controls()[2].rectDialogUnits;
  EXPECT_EQ(label.left, 10);
  EXPECT_EQ(label.top, 80);
  EXPECT_EQ(label.right, 110);
  EXPECT_EQ(label.bottom, 90);
}

TEST(Dialog, BoundControlsWork) {
  TestDialog dialog({{WM_COMMAND, IDOK}});
  EXPECT_EQ(dialog.DoModal(), IDOK) << "OK ends the dialog by default";
  EXPECT_EQ(dialog.comboText, "甲乙") << "a sorted combo box in code page 936";
}

TEST(Dialog, BoundControlGetsItsOwnMessagesUntilItsWindowIsDestroyed) {
  // The paint request must stand before OK, as the window is gone once OK is handled.
  TestDialog dialog({{kPaintLabel, 0}, {WM_COMMAND, IDOK}});
  dialog.DoModal();
  EXPECT_GT(dialog.label.paints, 0);
  EXPECT_EQ(dialog.label.textWhileBound, "状态") << "other messages reach the control itself";
  EXPECT_TRUE(dialog.label.destroyed);
  EXPECT_EQ(dialog.label.m_hWnd, nullptr) << "let go of with its window";
}

TEST(Dialog, FirstMatchingEntryHandlesTheMessage) {
  // The click gives "button" and each kFirst gives "first". The double click has no entry and adds
  // nothing, and the last message adds "close by default" and then, through the WM_CLOSE it posts,
  // "close".
  TestDialog dialog({{WM_COMMAND, kButtonClicked}, {kFirst, 0}, {kFirst, 0},
                     {WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, BN_DOUBLECLICKED)},
                     {kCloseWithDefault, 0}});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "the default close ends the dialog as a cancel";
  EXPECT_EQ(dialog.calls,
            (std::vector<std::string>{"button", "first", "first", "close by default", "close"}));
}

TEST(Dialog, MissingTemplateFailsTheModalRun) {
  // No template has this id, so no window is created and DoModal reports -1, which no button id
  // can be mistaken for.
  CDialogEx dialog(901);
  EXPECT_EQ(dialog.DoModal(), -1);
}
