// The development stand-in of the formatting tool, run as the scripts run
// it, on image files in a private folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Result {
  int exitCode;
  std::string output;
};

class StandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() /
            ("fbinst-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "disks");
    AddDisk(1, 64 << 20);
    AddDisk(10, 2048u << 20);
    AddDisk(2, 1024u << 20);
    WriteFile("good.fba", "FBAR" + std::string(4096, 'x'));
    WriteFile("bad.fba", "RAFB" + std::string(4096, 'x'));
  }
  void TearDown() override { fs::remove_all(m_dir); }

  void AddDisk(int n, std::uintmax_t bytes) {
    const fs::path image = m_dir / "disks" / ("hd" + std::to_string(n) + ".img");
    std::ofstream{image};
    fs::resize_file(image, bytes);
  }
  void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(m_dir / name, std::ios::binary) << content;
  }
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }

  // Runs the stand-in with the blank-separated arguments, each passed as one
  // argument to the program.
  Result Run(const std::string& args) {
    std::string command = "FBINST_DISKS='" + Path("disks") + "' FBINST_DRIVES='H:=2;i:=1' " +
                          "FBINST_LOG='" + Path("calls.log") + "' '" FBINST_STANDIN "'";
    std::istringstream words(args);
    for (std::string word; words >> word;) command += " '" + word + "'";
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    return {WEXITSTATUS(status), output};
  }

  std::string Log() const {
    std::ifstream in(m_dir / "calls.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path m_dir;
};

}  // namespace

TEST_F(StandIn, ListsDisksInAscendingOrderInTheToolsFormat) {
  const Result result = Run("-l");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output,
            "(hd1): 131072 (64m)\n(hd2): 2097152 (1g)\n(hd10): 4194304 (2g)\n");
}

TEST_F(StandIn, MakeAndRestoreChangeTheLayoutShownInTheListing) {
  EXPECT_EQ(Run("H: format --extended 105m --force --fat32 --align --primary 8m").exitCode, 0);
  EXPECT_EQ(Run("(hd1) format --extended 105m --force --zip --fat32 --align --primary 8m").exitCode, 0);
  EXPECT_EQ(Run("-l").output,
            "(hd1): 131072 (64m) *\n(hd2): 2097152 (1g) *\n(hd10): 4194304 (2g)\n");
  EXPECT_NE(Run("H: pack").exitCode, 0) << "nothing loaded yet";
  EXPECT_EQ(Run("H: load " + Path("good.fba")).exitCode, 0);
  EXPECT_EQ(Run("H: pack").exitCode, 0);
  EXPECT_EQ(Run("i: format --raw --force").exitCode, 0);
  EXPECT_EQ(Run("-l").output,
            "(hd1): 131072 (64m)\n(hd2): 2097152 (1g) *\n(hd10): 4194304 (2g)\n");
}

TEST_F(StandIn, RefusesWrongArchivesDisksAndCommandLines) {
  ASSERT_EQ(Run("(hd2) format --extended 105m --force --fat32 --align --primary 8m").exitCode, 0);
  const std::string refused[] = {
      "(hd2) load " + Path("bad.fba"),
      "(hd2) load " + Path("missing.fba"),
      "(hd3) pack",
      "J: format --raw --force",
      "(hd2) format --raw",
      "(hd2) format --extended 105m --force --fat32 --align --primary 9m",
      "(hd2) load",
      "(hd2) pack now",
      "(hd2) erase",
      "-l extra",
      "",
  };
  for (const std::string& args : refused) {
    const Result result = Run(args);
    EXPECT_NE(result.exitCode, 0) << args;
    EXPECT_NE(result.output.find("fbinst: "), std::string::npos) << args;
  }
}

TEST_F(StandIn, LogsEveryCallAsOneLine) {
  Run("-l");
  Run("H: load " + Path("good.fba"));
  Run("(hd9) pack");
  EXPECT_EQ(Log(), "-l\nH: load " + Path("good.fba") + "\n(hd9) pack\n");
}
