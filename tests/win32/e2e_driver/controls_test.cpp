// Reading and working the controls, the window menu and a message box.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "e2e_driver/driver_error.h"
#include "e2e_driver/message_box.h"
#include "sample_run.h"

using e2e::DriverError;
using ::testing::ElementsAre;

TEST_F(SampleDialogTest, ReadsChineseTextsCheckStatesAndComboEntries) {
  EXPECT_EQ(main.Item(IDC_PORTABLE).Text(), "移动硬盘");
  // These are the states the sample sets in WM_INITDIALOG: only the HDD radio button is checked,
  // and the status line is still empty.
  EXPECT_FALSE(main.ButtonItem(IDC_PORTABLE).IsChecked());
  EXPECT_TRUE(main.ButtonItem(IDC_MODE_HDD).IsChecked());
  EXPECT_FALSE(main.ButtonItem(IDC_MODE_ZIP).IsChecked());
  EXPECT_EQ(Status().Text(), "");

  const e2e::ComboBox targets = main.ComboItem(IDC_TARGETS);
  // The sample adds these entries in the opposite order; the sorted combo box puts them in this
  // one. The prompt checked next stands in the edit field only and is no entry.
  EXPECT_THAT(targets.Entries(), ElementsAre("(hd1)", "H:(USB可移动存储设备)", "I:(本地磁盘)"));
  EXPECT_EQ(targets.Text(), "请选择U盘");

  EXPECT_THROW(main.Item(999), DriverError);
}

TEST_F(SampleDialogTest, ClicksReachTheDialogAndChangeCheckStates) {
  main.ButtonItem(IDC_PORTABLE).Click();
  // Click can return before the dialog has handled it. The status text is the sign that it has, so
  // the check state is read only after this wait.
  Status().WaitForText("移动硬盘: 勾选");
  EXPECT_TRUE(main.ButtonItem(IDC_PORTABLE).IsChecked());

  main.ButtonItem(IDC_MODE_ZIP).Click();
  Status().WaitForText("模式: USB-ZIP模式");
  EXPECT_TRUE(main.ButtonItem(IDC_MODE_ZIP).IsChecked());
  // Checking one button of the radio pair must clear the other.
  EXPECT_FALSE(main.ButtonItem(IDC_MODE_HDD).IsChecked());

  main.ButtonItem(IDC_START).ClickWithMouse();
  Status().WaitForText("开始制作: 按下");
}

TEST_F(SampleDialogTest, SelectsAComboEntryAsAUserDoes) {
  const e2e::ComboBox targets = main.ComboItem(IDC_TARGETS);
  targets.Select("I:(本地磁盘)");
  // Select returns once the dialog has handled the change.
  EXPECT_EQ(Status().Text(), "选中: I:(本地磁盘)");
  EXPECT_EQ(targets.Text(), "I:(本地磁盘)");
  // Asking for a text that is not in the list must throw and not pass silently.
  EXPECT_THROW(targets.Select("J:(本地磁盘)"), DriverError);
}

TEST_F(SampleDialogTest, PostsWindowMenuCommands) {
  main.SystemCommand(IDM_ABOUT);
  // The sample prints the raw wParam, here IDM_ABOUT, which is 16.
  Status().WaitForText("系统命令: 16");
}

// Each way of answering the question box, with the answer it gives.
struct Answer {
  const char* name;
  std::function<void(const e2e::MessageBoxWindow&)> give;
  // The sample's status line after the answer, which holds the return value of MessageBoxA.
  const char* status;
};

// The fixture starts a new sample for each case, so no answer affects the next one.
class MessageBoxAnswer : public SampleDialogTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(MessageBoxAnswer, ReadsTheBoxAndAnswersIt) {
  main.ButtonItem(IDC_ASK).Click();  // does not return before the box closes, were it sent
  const e2e::MessageBoxWindow box = program.WaitForMessageBox();
  EXPECT_EQ(box.Text(), "样例提示");
  EXPECT_EQ(box.Message(), "要继续吗？");

  GetParam().give(box);
  // The sample writes the status only after MessageBoxA has returned, so the box goes first and
  // the text follows.
  box.WaitUntilGone();
  Status().WaitForText(GetParam().status);
  EXPECT_FALSE(program.Windows().FindMessageBox());
}

// Each result is reached in two ways: IDOK (1) by command and Enter, IDCANCEL (2) by button and
// Escape.
INSTANTIATE_TEST_SUITE_P(
    Ways, MessageBoxAnswer,
    ::testing::Values(
        Answer{"CancelButton", [](const auto& box) { box.ButtonItem(IDCANCEL).Click(); }, "提示框: 2"},
        Answer{"OkCommand", [](const auto& box) { box.PostCommand(IDOK); }, "提示框: 1"},
        Answer{"EnterKey", [](const auto& box) { box.PressKey(VK_RETURN); }, "提示框: 1"},
        Answer{"EscapeKey", [](const auto& box) { box.PressKey(VK_ESCAPE); }, "提示框: 2"}),
    [](const auto& info) { return std::string(info.param.name); });
