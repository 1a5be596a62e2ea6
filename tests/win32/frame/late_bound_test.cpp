// The system DLLs that the program binds late come from the system
// directory only, never from the current directory, where a program started
// from a download folder may meet a planted DLL of a system DLL's name.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "frame/late_bound.h"

namespace {

std::string SystemDirectory() {
  char directory[MAX_PATH] = {};
  GetSystemDirectoryA(directory, MAX_PATH);
  return directory;
}

std::string ModulePath(HMODULE module) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(module, path, MAX_PATH);
  return path;
}

// A folder of its own as the current directory, with a loadable module in
// it under a name of the test's choosing; both gone afterwards.
class PlantedDllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    m_folder = std::string(temp) + "ornak-planted-" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryA(m_folder.c_str(), nullptr));
    GetCurrentDirectoryA(MAX_PATH, m_previous);
    ASSERT_TRUE(SetCurrentDirectoryA(m_folder.c_str()));
    // The test program itself loads as a module, as any DLL would.
    ASSERT_TRUE(CopyFileA(ModulePath(nullptr).c_str(), Planted().c_str(), FALSE));
  }
  void TearDown() override {
    SetCurrentDirectoryA(m_previous);
    if (HMODULE module = GetModuleHandleA(Planted().c_str())) FreeLibrary(module);
    DeleteFileA(Planted().c_str());
    RemoveDirectoryA(m_folder.c_str());
  }
  std::string Planted() const { return m_folder + "\\" + kPlantedName; }

  static constexpr char kPlantedName[] = "ornak-planted.dll";

 private:
  std::string m_folder;
  char m_previous[MAX_PATH] = {};
};

TEST_F(PlantedDllTest, OnlyTheSystemDirectoryIsSearched) {
  const HMODULE planted = LoadLibraryA(kPlantedName);
  ASSERT_NE(planted, nullptr) << "a bare name finds the DLL in the current directory";
  FreeLibrary(planted);
  EXPECT_EQ(LoadSystemLibrary(kPlantedName), nullptr);

  const HMODULE ole = LoadSystemLibrary("ole32.dll");
  ASSERT_NE(ole, nullptr);
  const std::string path = ModulePath(ole);
  EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path.c_str(),
                           static_cast<int>(SystemDirectory().size()), SystemDirectory().c_str(),
                           -1),
            CSTR_EQUAL)
      << path;
}

}  // namespace
