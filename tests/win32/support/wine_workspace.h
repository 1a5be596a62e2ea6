#pragma once
// A private temp directory and disk folder for one Windows test: sets TMP
// and TEMP so that GetTempPath reports the folder, and the formatting
// tool's environment (its disk images, drive letters and call log). Paths
// are handed out as the narrow calls of the system take them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

class WineWorkspace {
 public:
  // folderName (code page 936) may hold blanks, characters special to the
  // command processor and characters the system's code page lacks; it is
  // created under the system's temp directory.
  explicit WineWorkspace(const std::string& folderName);
  ~WineWorkspace();

  const std::string& TempDir() const { return m_tempDir; }
  // Adds disk image hdN.img of the given size, sparse.
  void AddDisk(int number, unsigned long long bytes) const;
  std::string DiskImage(int number) const;
  // The lines the tool logged, one per call.
  std::string ToolLog() const;
  bool Exists(const std::string& name) const;
  // The names of the files in the temp directory, sorted.
  std::vector<std::string> FileNames() const;

 private:
  std::string m_tempDir;
  std::string m_diskDir;
};

// True when both files hold the same bytes.
bool SameFileContent(const std::string& first, const std::string& second);

// Whether the image holds the layout ("hdd", "zip", "plain"), by the
// Linux tools of tests/disk/check-image.sh; with `loaded`, boot files too.
::testing::AssertionResult ImageChecksOut(const std::string& image, const std::string& layout,
                                          bool loaded = false);
