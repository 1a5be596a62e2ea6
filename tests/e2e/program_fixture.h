#pragma once
// The real program, started as a user starts it, with a private temp
// directory, a removable drive H: that is the formatting tool's disk image
// (hd1) and a fixed drive I: that is (hd2), both of 256 MiB.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "e2e_driver/dialog.h"
#include "e2e_driver/message_box.h"
#include "e2e_driver/program_under_test.h"
#include "res/resource_ids.h"
#include "tests/win32/support/wine_workspace.h"

extern const char kCaption[];

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest();
  // A build of the program other than the product's, or a temp directory
  // of another name (code page 936).
  explicit ProgramTest(std::string executable, const std::string& tempFolderName = "ornak e2e");
  ~ProgramTest() override;

  using Environment = std::vector<std::pair<std::string, std::string>>;
  // Starts the program with extra environment variables for the formatting
  // tool (FBINST_DELAY_MS, FBINST_DRIVES); waits for its main dialog.
  void Start(Environment environment = {});
  // Starts the program without waiting for anything.
  void Launch(Environment environment);
  void WaitForMain();

  e2e::Dialog& Main() { return *m_main; }
  e2e::MessageBoxWindow WaitForMessageBox() const { return m_program->WaitForMessageBox(); }
  // Waits for the box, checks its caption, answers OK; returns its text.
  std::string AnswerMessageBox(const std::string& artifact = "");
  // Waits for a Yes/No box, checks its caption, answers IDYES or IDNO;
  // returns its text.
  std::string AnswerQuestion(int answer, const std::string& artifact = "");
  // Restore on the entry: the click, and Yes to the question that names it.
  void Restore(const std::string& entry);
  void Click(int controlId) { Main().ButtonItem(controlId).Click(); }
  void SelectTarget(const std::string& entry);
  // Waits until the target list holds exactly these entries: a listing
  // fills it entry by entry, under a prompt that may not change.
  void WaitForTargets(const std::vector<std::string>& entries);
  std::vector<std::string> TargetEntries() { return Main().ComboItem(IDC_TARGET_LIST).Entries(); }
  std::string Status() { return Main().Item(IDC_STATUS).Text(); }
  bool Checked(int controlId) { return Main().ButtonItem(controlId).IsChecked(); }
  // Minimises the main dialog with the skin's button; false when it would
  // not stay minimised.
  bool Minimise();
  // The formatting tool's log, one line per call.
  std::string ToolLog() const { return m_workspace.ToolLog(); }
  bool InTemp(const std::string& name) const { return m_workspace.Exists(name); }
  // The disk image (hdN) judged by the Linux tools (check-image.sh).
  ::testing::AssertionResult DiskChecksOut(int disk, const std::string& layout, bool loaded = false) const {
    return ImageChecksOut(m_workspace.DiskImage(disk), layout, loaded);
  }
  void SaveScreenshot(const e2e::Window& window, const std::string& name) const;
  // Waits until the program has ended, after a way of leaving it.
  void WaitForEnd();

  std::string m_executable;
  std::string m_workingDirectory;  // empty: the test's own
  WineWorkspace m_workspace;
  std::unique_ptr<e2e::ProgramUnderTest> m_program;
  std::unique_ptr<e2e::Dialog> m_main;
};
