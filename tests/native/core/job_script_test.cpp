#include <gtest/gtest.h>

#include "device_token.h"
#include "job_script.h"
#include "res/script_templates.h"

namespace {

// The lines of the scripts around their token and temp directory: the
// directory as the path line holds it (outside quotes), and as the tool and
// archive paths hold it (inside quotes).
std::string MakeScript(const std::string& pathLine, const std::string& quotedDir,
                       const std::string& token, const std::string& zip = "") {
  const std::string tool = "\"" + quotedDir + "fbinst.exe\" " + token;
  return "@echo off\r\npath=" + pathLine + "\r\n" + tool + " format --extended 105m --force" +
         zip + " --fat32 --align --primary 8m\r\n" + tool + " load \"" + quotedDir +
         "vesk.fba\"\r\n" + tool + " pack\r\nexit";
}

std::string RestoreScript(const std::string& pathLine, const std::string& quotedDir,
                          const std::string& token) {
  return "@echo off\r\npath=" + pathLine + "\r\n\"" + quotedDir + "fbinst.exe\" " + token +
         " format --raw --force";
}

}  // namespace

TEST(JobScript, MakeAndRestoreScriptsAreComposedByteForByte) {
  EXPECT_EQ(ComposeMakeScript(MAKE_HDD_TEMPLATE, "H:", "C:\\Temp\\"),
            MakeScript("C:\\Temp\\", "C:\\Temp\\", "H:"));
  EXPECT_EQ(ComposeMakeScript(MAKE_ZIP_TEMPLATE, "(hd1)", "C:\\Temp\\"),
            MakeScript("C:\\Temp\\", "C:\\Temp\\", "(hd1)", " --zip"));
  EXPECT_EQ(ComposeRestoreScript(RESTORE_TEMPLATE, "(hd12)", "C:\\Temp\\"),
            RestoreScript("C:\\Temp\\", "C:\\Temp\\", "(hd12)"));
}

TEST(JobScript, TempDirInCodePage936IsKeptByteForByte) {
  // Double-byte characters whose trail bytes look like '\', '|' and '^'.
  const std::string tempDir = "C:\\\xB1\xED\x81\x5C\xB1\x7C\xB0\x5E\\Temp\\";
  EXPECT_EQ(ComposeMakeScript(MAKE_HDD_TEMPLATE, "H:", tempDir), MakeScript(tempDir, tempDir, "H:"));
}

TEST(JobScript, SpecialCharactersOfTheTempDirReachTheToolUnchanged) {
  struct Case {
    std::string tempDir, pathLine, quotedDir;
  };
  const Case cases[] = {
      {"C:\\A&B\\", "C:\\A^&B\\", "C:\\A&B\\"},
      {"C:\\50%x%\\", "C:\\50%%x%%\\", "C:\\50%%x%%\\"},
      {"C:\\a^b|c<d>e\\", "C:\\a^^b^|c^<d^>e\\", "C:\\a^b|c<d>e\\"},
      {"C:\\wow!\\", "C:\\wow!\\", "C:\\wow!\\"},
      {"C:\\data.fba\\pathload\\", "C:\\data.fba\\pathload\\", "C:\\data.fba\\pathload\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComposeMakeScript(MAKE_HDD_TEMPLATE, "H:", c.tempDir),
              MakeScript(c.pathLine, c.quotedDir, "H:"))
        << c.tempDir;
    EXPECT_EQ(ComposeRestoreScript(RESTORE_TEMPLATE, "H:", c.tempDir),
              RestoreScript(c.pathLine, c.quotedDir, "H:"))
        << c.tempDir;
  }
}

TEST(JobScript, OnlyDeviceTokensReachAScript) {
  for (const char* token : {"H:", "b:", "(hd0)", "(hd12)", "(hd4096)"}) {
    EXPECT_TRUE(IsDeviceToken(token)) << token;
    EXPECT_TRUE(ComposeRestoreScript(RESTORE_TEMPLATE, token, "C:\\T\\")) << token;
  }
  for (const char* token : {"", "H", "1:", "H:\\", "HH:", "(hd)", "(hdx)", "(hd1", "(hd1)x",
                            "(hd-1)", "H:&", "(hd1) & del *", "\xB1\xED:"}) {
    EXPECT_FALSE(IsDeviceToken(token)) << token;
    EXPECT_FALSE(ComposeMakeScript(MAKE_HDD_TEMPLATE, token, "C:\\T\\")) << token;
    EXPECT_FALSE(ComposeRestoreScript(RESTORE_TEMPLATE, token, "C:\\T\\")) << token;
  }
}
