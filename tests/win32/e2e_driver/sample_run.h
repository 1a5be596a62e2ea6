#pragma once
// The sample dialog, started for one test in a working directory of its own.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e_driver/dialog.h"
#include "e2e_driver/program_under_test.h"
#include "sample/sample_ids.h"

// A fresh folder under the temp directory, with a blank and Chinese in its
// name; removed with its files.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "\\" + name; }

 private:
  std::string m_path;
};

// The sample beside the test executable, to run in folder.
e2e::ProgramStart SampleStart(const ScratchFolder& folder,
                              std::vector<std::pair<std::string, std::string>> environment = {});

// A running sample and its main dialog.
class SampleDialogTest : public ::testing::Test {
 protected:
  e2e::Window Status() const { return main.Item(IDC_STATUS); }

  ScratchFolder folder;
  e2e::ProgramUnderTest program{SampleStart(folder)};
  e2e::Dialog main = program.WaitForMainWindow();
};
