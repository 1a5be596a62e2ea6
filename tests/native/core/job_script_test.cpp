#include <gtest/gtest.h>

#include "device_token.h"
#include "job_script.h"
#include "res/script_templates.h"

namespace {

// The lines of a make script around its token and temp directory.
std::string MakeScript(const std::string& path, const std::string& token,
                       const std::string& archive, const std::string& zip = "") {
  return "@echo off\r\npath=" + path + "\r\nfbinst " + token +
         " format --extended 105m --force" + zip + " --fat32 --align --primary 8m\r\nfbinst " +
         token + " load \"" + archive + "\"\r\nfbinst " + token + " pack\r\nexit";
}

}  // namespace

TEST(JobScript, MakeAndRestoreScriptsAreComposedByteForByte) {
  EXPECT_EQ(ComposeMakeScript(MAKE_HDD_TEMPLATE, "H:", "C:\\Temp\\"),
            MakeScript("C:\\Temp\\", "H:", "C:\\Temp\\vesk.fba"));
  EXPECT_EQ(ComposeMakeScript(MAKE_ZIP_TEMPLATE, "(hd1)", "C:\\Temp\\"),
            MakeScript("C:\\Temp\\", "(hd1)", "C:\\Temp\\vesk.fba", " --zip"));
  EXPECT_EQ(ComposeRestoreScript(RESTORE_TEMPLATE, "(hd12)", "C:\\Temp\\"),
            "@echo off\r\npath=C:\\Temp\\\r\nfbinst (hd12) format --raw --force");
}

TEST(JobScript, TempDirInCodePage936IsKeptByteForByte) {
  // Double-byte characters whose trail bytes look like '\', '|' and '^'.
  const std::string tempDir = "C:\\\xB1\xED\x81\x5C\xB1\x7C\xB0\x5E\\Temp\\";
  EXPECT_EQ(ComposeMakeScript(MAKE_HDD_TEMPLATE, "H:", tempDir),
            MakeScript(tempDir, "H:", tempDir + "vesk.fba"));
}

TEST(JobScript, SpecialCharactersOfTheTempDirReachTheToolUnchanged) {
  struct Case {
    std::string tempDir, pathLine, archive;
  };
  const Case cases[] = {
      {"C:\\A&B\\", "C:\\A^&B\\", "C:\\A&B\\vesk.fba"},
      {"C:\\50%x%\\", "C:\\50%%x%%\\", "C:\\50%%x%%\\vesk.fba"},
      {"C:\\a^b|c<d>e\\", "C:\\a^^b^|c^<d^>e\\", "C:\\a^b|c<d>e\\vesk.fba"},
      {"C:\\wow!\\", "C:\\wow!\\", "C:\\wow!\\vesk.fba"},
      {"C:\\data.fba\\pathload\\", "C:\\data.fba\\pathload\\",
       "C:\\data.fba\\pathload\\vesk.fba"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComposeMakeScript(MAKE_HDD_TEMPLATE, "H:", c.tempDir),
              MakeScript(c.pathLine, "H:", c.archive))
        << c.tempDir;
    EXPECT_EQ(ComposeRestoreScript(RESTORE_TEMPLATE, "H:", c.tempDir),
              "@echo off\r\npath=" + c.pathLine + "\r\nfbinst H: format --raw --force")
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
