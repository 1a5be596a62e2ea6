// Ending the program: while a job runs, every way of ending asks first; at
// start, the job files that an earlier run left behind are removed.

#include <gtest/gtest.h>

#include "controller_fixture.h"

using Events = std::vector<std::string>;

namespace {

const std::string kDriveH = "H:(USB可移动存储设备)";
const std::string kEndQuestion =
    "question:磁盘操作尚未完成,现在退出可能导致U盘无法使用!确定要退出吗？";

// A way of ending the dialog, as the controller sees it: the close request,
// button 1019, and the dialog's own Cancel and OK commands (1028, Escape,
// the framework's OK), which end the dialog when ConfirmEnd agrees.
struct WayToEnd {
  const char* name;
  void (*request)(CPreparationController& controller, FakeView& view);
  const char* endEvent;
};

}  // namespace

class EndingTest : public ControllerTest, public ::testing::WithParamInterface<WayToEnd> {
 protected:
  void RequestEnd() { GetParam().request(controller, view); }
  std::string EndEvent() const { return GetParam().endEvent; }
};

TEST_P(EndingTest, WithoutAJobEndsWithoutAQuestion) {
  StartUp();
  RequestEnd();
  EXPECT_EQ(TakeEvents(), Events{EndEvent()});
}

TEST_P(EndingTest, DuringAJobNoKeepsTheDialogAndTheJob) {
  StartUp();
  MakeOn(kDriveH);
  TakeEvents();
  view.answerYes = false;
  RequestEnd();
  RequestEnd();
  EXPECT_EQ(TakeEvents(), (Events{kEndQuestion, kEndQuestion})) << "asked, and nothing ended";
  EXPECT_TRUE(workspace.Has("fbinst.exe") && workspace.Has("command.bat"));

  controller.OnJobDone(JOB_MAKE, JOB_SUCCEEDED);
  EXPECT_EQ(TakeEvents().back(),
            "message:恭喜您,制作完成!【提示:部分U盘打开后提示格式化,请弹出U盘重新插入即可!】");
  RequestEnd();
  EXPECT_EQ(TakeEvents(), Events{EndEvent()}) << "the job is over: no question";
}

TEST_P(EndingTest, DuringAJobYesEndsAsWithoutOne) {
  StartUp();
  Select(kDriveH);
  controller.OnBnClickedRestore();
  TakeEvents();
  RequestEnd();
  EXPECT_EQ(TakeEvents(), (Events{kEndQuestion, EndEvent()}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EndingTest,
    ::testing::Values(
        WayToEnd{"CloseRequest", [](CPreparationController& c, FakeView&) { c.OnClose(); },
                 "close"},
        WayToEnd{"ExitButton", [](CPreparationController& c, FakeView&) { c.OnBnClickedExit(); },
                 "cancel"},
        WayToEnd{"CancelOrOkCommand",
                 [](CPreparationController& c, FakeView& v) {
                   if (c.ConfirmEnd()) v.events.push_back("ended");
                 },
                 "ended"}),
    [](const auto& info) { return std::string(info.param.name); });

// The close request's default handling ends the dialog with a Cancel
// command, which asks the controller again.
TEST_F(ControllerTest, TheUserIsAskedToEndOnce) {
  StartUp();
  MakeOn(kDriveH);
  TakeEvents();
  controller.OnClose();
  EXPECT_TRUE(controller.ConfirmEnd());
  EXPECT_EQ(TakeEvents(), (Events{kEndQuestion, "close"}));
  EXPECT_FALSE(workspace.Has("fbinst.exe")) << "the close request removes the tool";
}

// The question is a modal box: a close request from the taskbar can arrive
// while it is open.
TEST_F(ControllerTest, AnotherEndWhileTheQuestionIsOpenWaitsForItsAnswer) {
  StartUp();
  MakeOn(kDriveH);
  TakeEvents();
  bool nestedMayEnd = true;
  view.whileMessageShown = [&] {
    view.whileMessageShown = nullptr;
    nestedMayEnd = controller.ConfirmEnd();
    controller.OnClose();
  };
  view.answerYes = false;
  EXPECT_FALSE(controller.ConfirmEnd());
  EXPECT_FALSE(nestedMayEnd);
  EXPECT_EQ(TakeEvents(), Events{kEndQuestion}) << "one question, nothing ended";
  EXPECT_TRUE(workspace.Has("fbinst.exe"));
}

TEST_F(ControllerTest, StartRemovesTheJobFilesAnEarlierRunLeftBehind) {
  for (const char* name :
       {"command.bat", "destro.bat", "vesk.fba", "fbinst.err", "fbinst.dsk", "other.txt"})
    workspace.files[workspace.tempDir + name] = "left behind";
  StartUp();
  for (const char* name : {"command.bat", "destro.bat", "vesk.fba", "fbinst.err", "fbinst.dsk"})
    EXPECT_FALSE(workspace.Has(name)) << name;
  EXPECT_TRUE(workspace.Has("other.txt")) << "files of others stay";
  EXPECT_EQ(workspace.Content("fbinst.exe"), "resource 133");
}
