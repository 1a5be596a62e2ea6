#include "update_fixture.h"

#include <winsock2.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "e2e_driver/wait.h"

namespace {

// A missing file gives an empty list, just as an empty one does, so callers can poll a log before
// its first line exists.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Binary mode keeps "\r\n" as given, where text mode would write "\r\r\n". The temporary stream
// closes at the end of the statement, so the content is written out before the caller goes on.
void WriteAll(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// A loopback port that nothing listens on: taken from the system, then let go.
int ClosedPort() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  // The zeroed address leaves port 0, which asks the system for a free port; getsockname reads
  // back the one it chose.
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  closesocket(probe);
  WSACleanup();
  return ntohs(address.sin_port);
}

// The server's host as the program's requests name it.
std::string ServerHost() {
  const std::string server = UPDATE_SERVER;
  return server.substr(server.find("//") + 2);
}

}  // namespace

UpdateTest::UpdateTest() : ProgramTest(UPDATE_TEST_PROGRAM_EXE) {
  const char* dir = std::getenv("UPDATE_SERVER_DIR");
  if (!dir) throw std::runtime_error("run beside the update server (with-update-server.sh)");
  // Wine shows the Unix root as drive Z:, so "/tmp/srv" becomes "Z:\tmp\srv\". This has to precede
  // ClearServer, which builds its paths from it.
  m_serverDir = "Z:" + std::string(dir) + "/";
  for (char& c : m_serverDir)
    if (c == '/') c = '\\';
  ClearServer();

  HKEY key;
  RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineBrowser", 0, nullptr, 0, KEY_SET_VALUE,
                  nullptr, &key, nullptr);
  // The size counts the terminating null, as REG_SZ requires, so LOGGING_BROWSER has to be a
  // literal or an array, not a pointer.
  RegSetValueExA(key, "Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(LOGGING_BROWSER),
                 sizeof LOGGING_BROWSER);
  RegCloseKey(key);
}

// The "port" file is left out because LaunchOnline still needs it.
void UpdateTest::ClearServer() const {
  for (const char* name :
       {"version.ini", "version.timing", "requests.log", "sent.log", "browser.log"})
    DeleteFileA(ServerFile(name).c_str());
}

void UpdateTest::ServeVersionFile(const std::string& content) const {
  WriteAll(ServerFile("version.ini"), content);
}

void UpdateTest::SlowDownVersionFile(const std::string& timing) const {
  WriteAll(ServerFile("version.timing"), timing);
}

// One line in the log is enough, so a line left from an earlier answer would end the wait at once.
void UpdateTest::WaitUntilSlowAnswerSent(DWORD boundMs) const {
  e2e::WaitUntil([&] { return !Lines(ServerFile("sent.log")).empty(); },
                 "the slow answer to be sent whole", boundMs);
}

void UpdateTest::LaunchOnline() {
  Launch({{"http_proxy", "http://127.0.0.1:" + ReadAll(ServerFile("port"))}});
}

void UpdateTest::LaunchServerDown() {
  Launch({{"http_proxy", "http://127.0.0.1:" + std::to_string(ClosedPort())}});
}

std::vector<std::string> UpdateTest::Requests() const { return Lines(ServerFile("requests.log")); }

// Waits for at least this many; tests compare the full list afterwards to catch extra requests.
void UpdateTest::WaitForRequestCount(std::size_t count) const {
  e2e::WaitUntil([&] { return Requests().size() >= count; },
                 std::to_string(count) + " requests at the update server");
}

std::vector<std::string> UpdateTest::BrowserCalls() const {
  return Lines(ServerFile("browser.log"));
}

void UpdateTest::WaitForBrowserCall() const {
  e2e::WaitUntil([&] { return !BrowserCalls().empty(); }, "an address for the web browser");
}

void UpdateTest::LeaveByExit() {
  Click(IDC_EXIT);
  WaitForEnd();
}

std::string UpdateTest::VersionFileRequest() const { return "/version.ini " + ServerHost(); }

std::string UpdateTest::AnnouncementRequest() const { return "/vavozara.htm " + ServerHost(); }
