// A program started from a download folder meets whatever else lies
// there. Planted under the names that the system would look for beside the
// program or in its current directory (the tool by a bare name, with each
// extension the command processor runs; the common controls' DLL), nothing
// is ever run or loaded, and the jobs still succeed.

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace {

const std::string kDriveH = "H:(USB可移动存储设备)";
const std::string kDownloads = "C:\\users\\Public\\Downloads\\ornak\\";

// Wine loads its own comctl32 for the program wherever it looks, unless
// told to prefer a DLL that it finds: told so, it takes one beside the
// program, as Windows does with a DLL that is not a known DLL.
constexpr char kWineOverrides[] = "Software\\Wine\\AppDefaults\\OrnakUSB.exe\\DllOverrides";

void PreferFoundComctl32(bool prefer) {
  if (!prefer) {
    RegDeleteKeyA(HKEY_CURRENT_USER, kWineOverrides);
    return;
  }
  HKEY overrides = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kWineOverrides, 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &overrides, nullptr),
            ERROR_SUCCESS);
  const char preferFound[] = "native,builtin";
  RegSetValueExA(overrides, "comctl32", 0, REG_SZ, reinterpret_cast<const BYTE*>(preferFound),
                 sizeof preferFound);
  RegCloseKey(overrides);
}

}  // namespace

// The program, in the download folder with comctl32.dll and one tool of
// the parameter's name beside it, each of which leaves a marker when it
// runs (its own path and ".ran"). The command processor runs the first of
// .com, .exe and .bat that it finds, so each is planted alone.
class PlantedFilesTest : public ProgramTest, public ::testing::WithParamInterface<const char*> {
 protected:
  PlantedFilesTest() {
    CreateDirectoryA("C:\\users\\Public\\Downloads", nullptr);
    CreateDirectoryA(kDownloads.c_str(), nullptr);
    m_executable = kDownloads + "OrnakUSB.exe";
    m_workingDirectory = kDownloads;
    for (const std::string& name : Planted()) DeleteFileA((kDownloads + name + ".ran").c_str());
    EXPECT_TRUE(CopyFileA(PROGRAM_EXE, m_executable.c_str(), FALSE));
    EXPECT_TRUE(CopyFileA(PLANTED_COMCTL32, (kDownloads + "comctl32.dll").c_str(), FALSE));
    const std::string tool = kDownloads + GetParam();
    if (tool.substr(tool.size() - 4) == ".bat") {
      std::ofstream(tool, std::ios::binary) << "@echo ran>\"%~f0.ran\"\r\n";
    } else {
      EXPECT_TRUE(CopyFileA(PLANTED_PROGRAM, tool.c_str(), FALSE));
    }
    PreferFoundComctl32(true);
  }

  // Also when the program failed to start or the test gave up early.
  void TearDown() override {
    for (const std::string& name : Planted())
      EXPECT_EQ(GetFileAttributesA((kDownloads + name + ".ran").c_str()), INVALID_FILE_ATTRIBUTES)
          << name << " ran";
    PreferFoundComctl32(false);
    DeleteFileA((kDownloads + GetParam()).c_str());
  }

  std::vector<std::string> Planted() const { return {GetParam(), "comctl32.dll"}; }
};

TEST_P(PlantedFilesTest, NothingPlantedBesideTheProgramRunsOrLoads) {
  Start();
  Click(IDC_PORTABLE_DISK);
  WaitForTargets({"(hd1): 524288 (256m)", "(hd2): 524288 (256m)"});
  Click(IDC_PORTABLE_DISK);
  WaitForTargets({kDriveH});
  SelectTarget(kDriveH);
  Click(IDC_START);
  m_program->WaitForDialog(kCaption).PostCommand(IDOK);
  EXPECT_EQ(AnswerMessageBox(),
            "恭喜您,制作完成!【提示:部分U盘打开后提示格式化,请弹出U盘重新插入即可!】");
  Restore(kDriveH);
  EXPECT_EQ(AnswerMessageBox(), "恭喜您,还原成功!请弹出U盘重新插入即可!");

  EXPECT_EQ(ToolLog(), "-l\n"
                       "H: format --extended 105m --force --fat32 --align --primary 8m\n"
                       "H: load \"" + m_workspace.TempDir() + "vesk.fba\"\n"
                       "H: pack\n"
                       "H: format --raw --force\n");
  EXPECT_TRUE(DiskChecksOut(1, "plain"));
}

INSTANTIATE_TEST_SUITE_P(Tools, PlantedFilesTest,
                         ::testing::Values("fbinst.com", "fbinst.exe", "fbinst.bat"),
                         [](const auto& info) { return std::string(info.param).substr(7); });
