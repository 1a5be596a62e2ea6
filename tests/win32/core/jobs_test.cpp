// Make and restore jobs run for real: the controller with the Windows ports,
// CMyThread, Wine's command processor and our formatting tool on image
// files, which the Linux tools then judge.

#include <gtest/gtest.h>

#include <windows.h>

#include "core/job_messages.h"
#include "core/preparation_controller.h"
#include "frame/win_app.h"
#include "frame/wnd.h"
#include "job_window.h"
#include "tests/common/fake_ports.h"
#include "tests/win32/support/wine_workspace.h"
#include "win32/command_processor.h"
#include "win32/listing_ports.h"
#include "win32/my_thread.h"
#include "win32/resource_strings.h"
#include "win32/win32_workspace.h"
#include "win32/worker_launcher.h"

namespace {

const std::string kDriveH = "H:(USB可移动存储设备)";
constexpr unsigned long long kDiskBytes = 256ull << 20;  // the boot area and a FAT32 partition

// Workers report to the application's main window: here the test's window.
CWinApp g_testApp;

class Jobs : public ::testing::TestWithParam<std::string> {
 protected:
  Jobs() : m_workspace(GetParam()), m_window([this](const JobReport& r) { OnReport(r); }) {
    m_mainWindow.Attach(m_window.Handle());
    g_testApp.m_pMainWnd = &m_mainWindow;
    m_workspace.AddDisk(1, kDiskBytes);
    drives.roots = {"H:\\"};
    drives.removable = {"H:\\"};
    controller.PrepareWorkspace();
    controller.ListDriveLetters();
    controller.ResetBootMode();
  }

  // As the main dialog does: UM_JOB_DONE goes to the controller. The
  // archive is compared here, before the controller deletes it.
  void OnReport(const JobReport& report) {
    if (report.jobCode == JOB_MAKE)
      archiveMatchesInput = SameFileContent(m_workspace.TempDir() + "vesk.fba", ARCHIVE_INPUT);
    controller.OnJobDone(static_cast<int>(report.jobCode), static_cast<int>(report.outcome));
  }

  void Select(const std::string& entry) {
    targetList.selected = entry;
    controller.OnCbnSelchangeTarget();
  }

  JobReport RunToReport() {
    JobReport report;
    EXPECT_TRUE(m_window.WaitForReport(report)) << "the job never reported";
    return report;
  }

  WineWorkspace m_workspace;
  JobWindow m_window;
  CWnd m_mainWindow;
  FakeView view;
  FakeTargetList targetList;
  FakeDrives drives;
  CResourceStrings strings;
  CWin32Workspace files;
  CWorkerLauncher workers;
  CCommandProcessor commands;
  CPreparationController controller{
      ControllerPorts{view, strings, files, workers, targetList, drives, commands}};
  bool archiveMatchesInput = false;
};

}  // namespace

TEST_P(Jobs, MakeFormatsLoadsAndPacksTheSelectedDisk) {
  const std::string temp = m_workspace.TempDir();
  ASSERT_EQ(g_strTempDir, temp);
  ASSERT_TRUE(SameFileContent(temp + "fbinst.exe", TOOL_INPUT));
  {  // a stale archive from an earlier run is replaced
    HANDLE stale = CreateFileA((temp + "vesk.fba").c_str(), GENERIC_WRITE, 0, nullptr,
                               CREATE_ALWAYS, 0, nullptr);
    CloseHandle(stale);
  }
  Select(kDriveH);
  controller.OnBnClickedStart();
  controller.OnMakeConfirmed();

  const JobReport report = RunToReport();
  EXPECT_EQ(report.jobCode, static_cast<WPARAM>(JOB_MAKE));
  EXPECT_EQ(report.outcome, JOB_SUCCEEDED);
  EXPECT_TRUE(report.sent) << "a make is reported by SendMessage";
  EXPECT_TRUE(archiveMatchesInput) << "vesk.fba holds resource 134 byte for byte";
  EXPECT_EQ(m_workspace.ToolLog(),
            "H: format --extended 105m --force --fat32 --align --primary 8m\n"
            "H: load \"" + temp + "vesk.fba\"\n"
            "H: pack\n");
  EXPECT_TRUE(ImageChecksOut(m_workspace.DiskImage(1), "hdd", true));
  EXPECT_EQ(view.events.back(),
            "message:恭喜您,制作完成!【提示:部分U盘打开后提示格式化,请弹出U盘重新插入即可!】");
  EXPECT_FALSE(m_workspace.Exists("command.bat") || m_workspace.Exists("vesk.fba"));
  EXPECT_TRUE(m_workspace.Exists("fbinst.exe"));
}

TEST_P(Jobs, RestoreWritesThePlainLayoutAndReportsByPost) {
  Select(kDriveH);
  controller.OnBnClickedRestore();
  const JobReport report = RunToReport();
  EXPECT_EQ(report.jobCode, static_cast<WPARAM>(JOB_RESTORE));
  EXPECT_EQ(report.outcome, JOB_SUCCEEDED);
  EXPECT_FALSE(report.sent) << "a restore is reported by PostMessage";
  EXPECT_EQ(m_workspace.ToolLog(), "H: format --raw --force\n");
  EXPECT_TRUE(ImageChecksOut(m_workspace.DiskImage(1), "plain"));
  EXPECT_EQ(view.events.back(), "message:恭喜您,还原成功!请弹出U盘重新插入即可!");
  EXPECT_FALSE(m_workspace.Exists("destro.bat") || m_workspace.Exists("vesk.fba"));
}

TEST_P(Jobs, RestoreOfADiskTheToolRefusesIsReportedAsFailed) {
  drives.roots = {"J:\\"};
  drives.removable = {"J:\\"};
  controller.ListDriveLetters();
  Select("J:(USB可移动存储设备)");
  controller.OnBnClickedRestore();
  const JobReport report = RunToReport();
  EXPECT_EQ(report.outcome, JOB_FAILED);
  EXPECT_EQ(view.events.back(),
            "message:还原失败!请确认U盘已正确连接,并以管理员身份运行本程序后重试!\r\n"
            "原因:找不到磁盘 J:");
  EXPECT_FALSE(m_workspace.Exists("destro.bat"));
}

// The make script ends with a bare "exit", whose exit code is 0 although
// the tool refused the disk: the tool's reason file tells.
TEST_P(Jobs, MakeWhoseToolFailsShowsTheToolsFirstReason) {
  ASSERT_TRUE(SetFileAttributesA(m_workspace.DiskImage(1).c_str(), FILE_ATTRIBUTE_READONLY));
  Select(kDriveH);
  controller.OnBnClickedStart();
  controller.OnMakeConfirmed();
  const JobReport report = RunToReport();
  EXPECT_EQ(report.outcome, JOB_SUCCEEDED) << "the script's exit code hides the failure";
  EXPECT_EQ(view.events.back(),
            "message:制作失败!请确认U盘已正确连接,并以管理员身份运行本程序后重试!\r\n"
            "原因:磁盘 H: 写保护，不能写入");
  EXPECT_FALSE(m_workspace.Exists("fbinst.err"));
}

// Changed while no job ran, the tool is written again before a job runs it.
TEST_P(Jobs, ToolChangedBeforeAJobIsTheProgramsOwnAgainWhenItRuns) {
  ASSERT_TRUE(CopyFileA(FAILING_TOOL, (m_workspace.TempDir() + "fbinst.exe").c_str(), FALSE));
  Select(kDriveH);
  controller.OnBnClickedRestore();
  const JobReport report = RunToReport();
  EXPECT_EQ(report.outcome, JOB_SUCCEEDED);
  EXPECT_EQ(m_workspace.ToolLog(), "H: format --raw --force\n");
  EXPECT_TRUE(SameFileContent(m_workspace.TempDir() + "fbinst.exe", TOOL_INPUT));
}

TEST_P(Jobs, WorkerIgnoresUnknownJobsAndEndsAfterItsReport) {
  ASSERT_TRUE(files.WriteScriptFile(m_workspace.TempDir() + "destro.bat", "@exit 3"));
  CMyThread* worker = AfxBeginThread<CMyThread>();
  ASSERT_NE(worker, nullptr);
  // The worker handles its messages in order: had the unknown jobs reported
  // anything, that report would come first.
  ASSERT_TRUE(worker->PostThreadMessage(UM_RUN_JOB, 99, 0));
  ASSERT_TRUE(worker->PostThreadMessage(UM_RUN_JOB, JOB_MAKE + 1, 0));
  ASSERT_TRUE(worker->PostThreadMessage(UM_RUN_JOB, JOB_RESTORE, 0));
  HANDLE thread = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), worker->m_hThread, GetCurrentProcess(),
                              &thread, SYNCHRONIZE, FALSE, 0));
  const JobReport report = RunToReport();
  EXPECT_EQ(report.jobCode, static_cast<WPARAM>(JOB_RESTORE));
  EXPECT_EQ(report.outcome, JOB_FAILED) << "the script's exit code 3 is a failure";
  EXPECT_FALSE(m_workspace.Exists("vesk.fba"));
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0)
      << "the worker ends after its report, not after the unknown jobs";
  CloseHandle(thread);
}

// An ordinary temp directory, one with blanks, and one with the characters
// that the command processor treats specially.
INSTANTIATE_TEST_SUITE_P(TempDirs, Jobs,
                         ::testing::Values("ornak jobs", "a&b%c^d!e", "ornakjobs"));
