// The formatting tool appends a line of reason to its reason file for each
// failure. The make script's bare "exit" hides the tool's exit code, so the
// file is what tells a failed make; its first line reaches the user.

#include <gtest/gtest.h>

#include "controller_fixture.h"

using Events = std::vector<std::string>;

namespace {

const std::string kDriveH = "H:(USB可移动存储设备)";
const std::string kReasonFile = "C:\\Temp\\fbinst.err";
const std::string kMakeFailedMessage =
    "message:制作失败!请确认U盘已正确连接,并以管理员身份运行本程序后重试!";
const std::string kRestoreFailedMessage =
    "message:还原失败!请确认U盘已正确连接,并以管理员身份运行本程序后重试!";

}  // namespace

class ToolReasonTest : public ControllerTest {
 protected:
  ToolReasonTest() {
    StartUp();
    Select(kDriveH);
  }

  // Starts the job, lets the tool leave its reason file (when given) and
  // reports the script's outcome; returns the events of the job's end.
  Events RunJob(int jobCode, int scriptOutcome, const std::optional<std::string>& reasonFile) {
    if (jobCode == JOB_MAKE) {
      controller.OnBnClickedStart();
      controller.OnMakeConfirmed();
    } else {
      controller.OnBnClickedRestore();
    }
    if (reasonFile) workspace.files[kReasonFile] = *reasonFile;
    TakeEvents();
    controller.OnJobDone(jobCode, scriptOutcome);
    return TakeEvents();
  }
};

TEST_F(ToolReasonTest, AReasonMakesTheJobAFailureAndItsFirstLineIsShown) {
  const struct {
    const char* name;
    int jobCode;
    int scriptOutcome;
    std::string reasonFile;
    Events expected;
  } cases[] = {
      {"make whose script hid the failure", JOB_MAKE, JOB_SUCCEEDED,
       "磁盘太小\r\n没有引导区\r\n没有引导区\r\n",
       {"animation:stop", "status:U盘系统制作失败！", kMakeFailedMessage + "\r\n原因:磁盘太小"}},
      {"make whose script failed", JOB_MAKE, JOB_FAILED, "磁盘被占用\r\n",
       {"animation:stop", "status:U盘系统制作失败！", kMakeFailedMessage + "\r\n原因:磁盘被占用"}},
      {"restore", JOB_RESTORE, JOB_FAILED, "磁盘只读\r\n",
       {"animation:stop", "status:还原失败!", kRestoreFailedMessage + "\r\n原因:磁盘只读"}},
      {"reason without a line end", JOB_RESTORE, JOB_SUCCEEDED, "磁盘只读",
       {"animation:stop", "status:还原失败!", kRestoreFailedMessage + "\r\n原因:磁盘只读"}},
      {"empty reason file", JOB_MAKE, JOB_SUCCEEDED, "",
       {"animation:stop", "status:U盘系统制作失败！", kMakeFailedMessage}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Select(kDriveH);
    EXPECT_EQ(RunJob(row.jobCode, row.scriptOutcome, row.reasonFile), row.expected);
    EXPECT_EQ(workspace.files.count(kReasonFile), 0u) << "deleted once read";
  }
}

TEST_F(ToolReasonTest, WithoutAReasonTheScriptsOutcomeDecides) {
  EXPECT_EQ(RunJob(JOB_MAKE, JOB_FAILED, std::nullopt).back(), kMakeFailedMessage);
  Select(kDriveH);
  EXPECT_EQ(RunJob(JOB_RESTORE, JOB_SUCCEEDED, std::nullopt).back(),
            "message:恭喜您,还原成功!请弹出U盘重新插入即可!");
}

TEST_F(ToolReasonTest, AReasonLeftBeforeTheJobIsNotItsOwn) {
  for (int jobCode : {JOB_MAKE, JOB_RESTORE}) {
    SCOPED_TRACE(jobCode);
    workspace.files[kReasonFile] = "上一次的原因\r\n";
    if (jobCode == JOB_MAKE) {
      MakeOn(kDriveH);
    } else {
      Select(kDriveH);
      controller.OnBnClickedRestore();
    }
    EXPECT_EQ(workspace.files.count(kReasonFile), 0u) << "deleted before the job starts";
    TakeEvents();
    controller.OnJobDone(jobCode, JOB_SUCCEEDED);
    const Events events = TakeEvents();
    EXPECT_NE(events.back().find("恭喜您"), std::string::npos) << events.back();
  }
}
