// The start-up update check of the real program against a real HTTP server
// on the loopback address: what the user sees, what the web browser is
// handed, what the panel asks the server for, and what stays in the temp
// directory.

#include <fstream>
#include <string>
#include <vector>

#include "update_fixture.h"

using Lines = std::vector<std::string>;

namespace {

const char kNewVersionMessage[] = "恭喜你,有新版本了..请点击下载";

std::string VersionFile(const std::string& ver, const std::string& url) {
  return "[Version]\r\nVer=" + ver + "\r\n[URL]\r\nURL=" + url + "\r\n";
}

}  // namespace

TEST_F(UpdateTest, NewerVersionOpensTheDownloadPageAndTellsTheUserBeforeTheWindowShows) {
  const std::string url = "http://dl.example.com/ornak/new.html";
  ServeVersionFile(VersionFile("22", url));
  LaunchOnline();
  const e2e::MessageBoxWindow box = WaitForMessageBox();
  EXPECT_EQ(box.Text(), kCaption);
  EXPECT_EQ(box.Message(), kNewVersionMessage);
  WaitForBrowserCall();
  EXPECT_EQ(BrowserCalls(), Lines{url});
  EXPECT_FALSE(m_program->Windows().FindMain().has_value()) << "the main window waits for the box";
  EXPECT_EQ(Requests(), Lines{VersionFileRequest()}) << "the panel waits for the box too";

  box.PostCommand(IDOK);
  WaitForMain();
  EXPECT_FALSE(InTemp("version.ini"));
  WaitForRequestCount(2);
  Click(IDC_REFRESH);
  LeaveByExit();
  EXPECT_EQ(Requests(), (Lines{VersionFileRequest(), AnnouncementRequest()}))
      << "one navigation per run";
  EXPECT_EQ(BrowserCalls(), Lines{url});
}

TEST_F(UpdateTest, SameVersionOffersNothing) {
  ServeVersionFile(VersionFile("21", "http://dl.example.com/ornak/new.html"));
  LaunchOnline();
  WaitForMain();
  EXPECT_FALSE(m_program->Windows().FindMessageBox().has_value());
  EXPECT_FALSE(InTemp("version.ini"));
  WaitForRequestCount(2);
  EXPECT_EQ(Requests(), (Lines{VersionFileRequest(), AnnouncementRequest()}));
  LeaveByExit();
  EXPECT_EQ(BrowserCalls(), Lines{});
}

// Files that arrive but announce no newer version: the panel shows the
// announcement page, nothing is offered, the copy is deleted.
TEST_F(UpdateTest, MalformedMissingLargeAndBinaryVersionFilesOfferNothing) {
  std::string binary;
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919) % 256);
  std::string large;
  while (large.size() < (16u << 20)) large += "Filler=" + std::string(120, 'x') + "\r\n";
  large += VersionFile("21", "http://dl.example.com/");
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"text for a number", VersionFile("new", "http://dl.example.com/")},
      {"no version section", "[URL]\r\nURL=http://dl.example.com/\r\n"},
      {"keys without sections", "Ver=22\r\nURL=http://dl.example.com/\r\n"},
      {"empty file", ""},
      {"binary", binary},
      {"16 MiB", large},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ServeVersionFile(row.content);
    LaunchOnline();
    WaitForMain();
    EXPECT_FALSE(m_program->Windows().FindMessageBox().has_value());
    EXPECT_FALSE(InTemp("version.ini"));
    LeaveByExit();
  }
  EXPECT_EQ(BrowserCalls(), Lines{});
}

TEST_F(UpdateTest, LongDownloadAddressReachesTheBrowserCutTo99Characters) {
  const std::string url = "http://dl.example.com/" + std::string(128, 'a');  // 150 characters
  ServeVersionFile(VersionFile("22", url));
  LaunchOnline();
  EXPECT_EQ(AnswerMessageBox(), kNewVersionMessage);
  WaitForMain();
  WaitForBrowserCall();
  EXPECT_EQ(BrowserCalls(), Lines{url.substr(0, 99)});
  LeaveByExit();
}

// The box still tells the user; nothing is handed to the shell, so a
// script in the temp directory that a shell request would run never runs.
TEST_F(UpdateTest, NonWebAddressesAreNeverOpened) {
  const std::string script = m_workspace.TempDir() + "opened.bat";
  std::ofstream(script) << "@echo off\r\necho opened> \"%~dp0opened.txt\"\r\n";
  std::string fileUrl = "file:///" + script;
  for (char& c : fileUrl)
    if (c == '\\') c = '/';
  for (const std::string& url : {script, fileUrl, std::string("javascript:alert(1)"),
                                 std::string("")}) {
    SCOPED_TRACE(url);
    ServeVersionFile(VersionFile("22", url));
    LaunchOnline();
    EXPECT_EQ(AnswerMessageBox(), kNewVersionMessage);
    WaitForMain();
    EXPECT_FALSE(InTemp("version.ini"));
    LeaveByExit();
  }
  EXPECT_EQ(BrowserCalls(), Lines{});
  EXPECT_FALSE(InTemp("opened.txt"));
}

TEST_F(UpdateTest, ServerDownMeansNoRequestNoBoxAndNoFile) {
  ServeVersionFile(VersionFile("22", "http://dl.example.com/"));
  LaunchServerDown();
  WaitForMain();
  EXPECT_FALSE(m_program->Windows().FindMessageBox().has_value());
  EXPECT_FALSE(InTemp("version.ini"));
  LeaveByExit();
  EXPECT_EQ(Requests(), Lines{});
  EXPECT_EQ(BrowserCalls(), Lines{});
}

// This Wine's download reports an error status as success and saves the
// error page: the program reads no version from it, deletes it, and shows
// the announcement page.
TEST_F(UpdateTest, NotFoundLeavesNoFileAndOffersNothing) {
  LaunchOnline();
  WaitForMain();
  EXPECT_FALSE(m_program->Windows().FindMessageBox().has_value());
  EXPECT_FALSE(InTemp("version.ini"));
  WaitForRequestCount(2);
  LeaveByExit();
  EXPECT_EQ(Requests(), (Lines{VersionFileRequest(), AnnouncementRequest()}));
  EXPECT_EQ(BrowserCalls(), Lines{});
}

// The version file's download has 10 s from its start. A server that
// accepts the connection and never answers, as a captive portal or a
// firewall that swallows packets does, no longer holds the start.
TEST_F(UpdateTest, ServerThatNeverAnswersGivesTheLocalPageAfterTheLimit) {
  ServeVersionFile(VersionFile("22", "http://dl.example.com/"));
  SlowDownVersionFile("delay 3600");
  LaunchOnline();
  m_main = std::make_unique<e2e::Dialog>(m_program->WaitForMainWindow(12000));
  EXPECT_FALSE(m_program->Windows().FindMessageBox().has_value());
  EXPECT_EQ(m_workspace.FileNames(), Lines{"fbinst.exe"});
  LeaveByExit();
  EXPECT_EQ(Requests(), Lines{VersionFileRequest()}) << "the local page, not the announcement";
  EXPECT_EQ(BrowserCalls(), Lines{});
  EXPECT_EQ(m_workspace.FileNames(), Lines{"fbinst.exe"}) << "nothing of the download is left";
}

TEST_F(UpdateTest, SlowServerWithinTheLimitIsOnline) {
  const std::string url = "http://dl.example.com/ornak/new.html";
  for (const char* timing : {"delay 3", "half 3"}) {
    SCOPED_TRACE(timing);
    ClearServer();
    ServeVersionFile(VersionFile("22", url));
    SlowDownVersionFile(timing);
    LaunchOnline();
    EXPECT_EQ(AnswerMessageBox(), kNewVersionMessage);
    // The shell hands the address on to the browser on its own time.
    WaitForBrowserCall();
    WaitForMain();
    WaitForRequestCount(2);
    EXPECT_FALSE(InTemp("version.ini"));
    LeaveByExit();
    EXPECT_EQ(Requests(), (Lines{VersionFileRequest(), AnnouncementRequest()}));
    EXPECT_EQ(BrowserCalls(), Lines{url});
  }
}

// A download abandoned at the limit that ends later, while the program
// runs: nothing of it surfaces, neither a box nor a browser nor a file.
TEST_F(UpdateTest, AnswerThatEndsAfterTheLimitNeverSurfaces) {
  for (const char* timing : {"half 13", "delay 13"}) {
    SCOPED_TRACE(timing);
    ClearServer();
    ServeVersionFile(VersionFile("22", "http://dl.example.com/ornak/new.html"));
    SlowDownVersionFile(timing);
    LaunchOnline();
    m_main = std::make_unique<e2e::Dialog>(m_program->WaitForMainWindow(12000));
    WaitUntilSlowAnswerSent(10000);
    Sleep(2000);  // time for a late download to surface, were it adopted
    EXPECT_FALSE(m_program->Windows().FindMessageBox().has_value());
    EXPECT_EQ(m_workspace.FileNames(), Lines{"fbinst.exe"});
    LeaveByExit();
    EXPECT_EQ(Requests(), Lines{VersionFileRequest()}) << "the local page, not the announcement";
    EXPECT_EQ(BrowserCalls(), Lines{});
  }
}
