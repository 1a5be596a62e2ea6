#include "program_fixture.h"

#include "e2e_driver/artifacts.h"
#include "e2e_driver/screenshot.h"
#include "e2e_driver/wait.h"

const char kCaption[] = "OrnakU盘启动盘制作工具";

namespace {
constexpr unsigned long long kDiskBytes = 256ull << 20;  // the boot area and a FAT32 partition
}  // namespace

ProgramTest::ProgramTest() : ProgramTest(PROGRAM_EXE) {}

ProgramTest::ProgramTest(std::string executable, const std::string& tempFolderName)
    : m_executable(std::move(executable)), m_workspace(tempFolderName) {
  m_workspace.AddDisk(1, kDiskBytes);
  m_workspace.AddDisk(2, kDiskBytes);
}

ProgramTest::~ProgramTest() = default;

void ProgramTest::Start(Environment environment) {
  Launch(std::move(environment));
  WaitForMain();
}

void ProgramTest::Launch(Environment environment) {
  m_program = std::make_unique<e2e::ProgramUnderTest>(
      e2e::ProgramStart{m_executable, m_workingDirectory, std::move(environment)});
}

void ProgramTest::WaitForMain() {
  m_main = std::make_unique<e2e::Dialog>(m_program->WaitForMainWindow());
}

std::string ProgramTest::AnswerMessageBox(const std::string& artifact) {
  const e2e::MessageBoxWindow box = WaitForMessageBox();
  EXPECT_EQ(box.Text(), kCaption);
  const std::string message = box.Message();
  if (!artifact.empty()) SaveScreenshot(box, artifact);
  box.PostCommand(IDOK);
  box.WaitUntilGone();
  return message;
}

std::string ProgramTest::AnswerQuestion(int answer, const std::string& artifact) {
  const e2e::MessageBoxWindow box = WaitForMessageBox();
  EXPECT_EQ(box.Text(), kCaption);
  EXPECT_TRUE(box.Item(IDYES).Exists() && box.Item(IDNO).Exists()) << "a Yes/No box";
  const std::string message = box.Message();
  if (!artifact.empty()) SaveScreenshot(box, artifact);
  box.PostCommand(answer);
  box.WaitUntilGone();
  return message;
}

void ProgramTest::Restore(const std::string& entry) {
  SelectTarget(entry);
  Click(IDC_RESTORE);
  EXPECT_EQ(AnswerQuestion(IDYES),
            "还原将删除“" + entry + "”上的所有数据,且不可恢复,确定要还原吗？");
}

void ProgramTest::SelectTarget(const std::string& entry) { Main().ComboItem(IDC_TARGET_LIST).Select(entry); }

void ProgramTest::WaitForTargets(const std::vector<std::string>& entries) {
  std::string expected;
  for (const std::string& entry : entries) expected += " \"" + entry + "\"";
  e2e::WaitUntil([&] { return Main().ComboItem(IDC_TARGET_LIST).Entries() == entries; },
                 "the target list to hold" + expected);
}

// Under this Wine a window minimised in its first moments on the screen
// comes back by itself: the button is clicked until the window stays
// minimised, a few times at most.
bool ProgramTest::Minimise() {
  for (int attempt = 0; attempt < 5; ++attempt) {
    Click(IDC_SKIN_MINIMIZE);
    if (e2e::PollUntil([&] { return IsIconic(Main().Handle()) != FALSE; }, 1000) &&
        !e2e::PollUntil([&] { return IsIconic(Main().Handle()) == FALSE; }, 500))
      return true;
  }
  return false;
}

void ProgramTest::SaveScreenshot(const e2e::Window& window, const std::string& name) const {
  // A window that has just appeared may not have painted yet: have it paint
  // now (the paint messages are sent to its thread and awaited), then wait
  // until the screen shows its texts.
  RedrawWindow(window.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  e2e::Screenshot::OncePainted(window).SaveBmp(e2e::ArtifactPath(name + ".bmp"));
}

void ProgramTest::WaitForEnd() {
  m_program->WaitForExit();
  m_main.reset();
}
