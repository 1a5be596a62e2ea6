// The string block and the payloads, looked up as the running program looks
// them up, and converted to code page 936 as the program loads them.

#include <gtest/gtest.h>

#include <windows.h>

#include "res/resource_ids.h"
#include "tests/win32/support/wine_workspace.h"
#include "win32/resource_strings.h"
#include "win32/write_resource.h"

// The expected texts are spelled as GBK bytes, so they match only where the process's ANSI code
// page is 936.
TEST(StringTable, TextsComeInCodePage936) {
  // ASSERT stops the test here: under another code page every comparison below would fail for a
  // reason that has nothing to do with the string table.
  ASSERT_EQ(GetACP(), 936u);
  CResourceStrings strings;
  // "关于 OrnakU盘启动盘制作工具(&A)..." in GBK.
  EXPECT_EQ(strings.LoadText(IDS_ABOUTBOX),
            "\xB9\xD8\xD3\xDA OrnakU\xC5\xCC\xC6\xF4\xB6\xAF\xC5\xCC\xD6\xC6\xD7\xF7\xB9\xA4"
            "\xBE\xDF(&A)...");
  EXPECT_EQ(strings.LoadText(IDS_MAKE_HDD_TEMPLATE),
            "@echo off\r\npath=pathload\r\n"
            "\"pathloadfbinst.exe\" (hdx) format --extended 105m --force --fat32 --align --primary 8m\r\n"
            "\"pathloadfbinst.exe\" (hdx) load \"data.fba\"\r\n"
            "\"pathloadfbinst.exe\" (hdx) pack\r\nexit");
  EXPECT_EQ(strings.LoadText(IDS_MAKE_ZIP_TEMPLATE),
            "@echo off\r\npath=pathload\r\n"
            "\"pathloadfbinst.exe\" (hdx) format --extended 105m --force --zip --fat32 --align --primary 8m\r\n"
            "\"pathloadfbinst.exe\" (hdx) load \"data.fba\"\r\n"
            "\"pathloadfbinst.exe\" (hdx) pack\r\nexit");
  EXPECT_EQ(strings.LoadText(IDS_RESTORE_TEMPLATE),
            "@echo off\r\npath=pathload\r\n\"pathloadfbinst.exe\" (hdx) format --raw --force");
  // An id without a string must give an empty text, not an error.
  EXPECT_EQ(strings.LoadText(102), "") << "102 names dialogs, not a string";
}

TEST(Payloads, AreWrittenOutByteForByte) {
  // The blank in the name puts a blank into both output paths. TempDir() is joined to file names
  // directly, so it has to end with a separator.
  const WineWorkspace workspace("ornak payloads");
  const std::string tool = workspace.TempDir() + "fbinst.exe";
  const std::string archive = workspace.TempDir() + "vesk.fba";
  ASSERT_TRUE(WriteResourceToFile(tool, IDR_FBINST_EXE, "EXE"));
  ASSERT_TRUE(WriteResourceToFile(archive, IDR_BOOT_ARCHIVE, "EXE"));
  EXPECT_TRUE(SameFileContent(tool, TOOL_INPUT));
  EXPECT_TRUE(SameFileContent(archive, ARCHIVE_INPUT));
  // No payload has the id 145. The call must fail without leaving an empty file behind.
  EXPECT_FALSE(WriteResourceToFile(workspace.TempDir() + "none", 145, "EXE"));
  EXPECT_FALSE(workspace.Exists("none"));
  // The payload exists here, but the folder x was never made, so it is the output side that fails.
  EXPECT_FALSE(WriteResourceToFile(workspace.TempDir() + "x\\y", IDR_FBINST_EXE, "EXE"))
      << "a file that cannot be created";
}
