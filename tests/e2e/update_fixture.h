#pragma once
// The program built for the tests' update server (update_server.py, started
// beside the test by with-update-server.sh), which it reaches as its HTTP
// proxy, and the user's web browser replaced by one that notes each address
// it is asked to open.

#include <string>
#include <vector>

#include "program_fixture.h"

class UpdateTest : public ProgramTest {
 protected:
  // Clears the server's answers and logs of earlier cases.
  UpdateTest();
  void ClearServer() const;

  // What the server answers for /version.ini; nothing set: 404.
  void ServeVersionFile(const std::string& content) const;
  // How slowly it answers (update_server.py): "delay S" or "half S".
  void SlowDownVersionFile(const std::string& timing) const;
  // Waits until a slow answer has been sent whole.
  void WaitUntilSlowAnswerSent(DWORD boundMs) const;

  // Starts the program with the server reachable, or with its port closed.
  void LaunchOnline();
  void LaunchServerDown();

  // The requests the server got, as "PATH HOST", in order.
  std::vector<std::string> Requests() const;
  void WaitForRequestCount(std::size_t count) const;
  // The addresses handed to the web browser, in order.
  std::vector<std::string> BrowserCalls() const;
  void WaitForBrowserCall() const;

  void LeaveByExit();

  // The build's server, as the requests name it.
  std::string VersionFileRequest() const;
  std::string AnnouncementRequest() const;

 private:
  std::string ServerFile(const std::string& name) const { return m_serverDir + name; }
  std::string m_serverDir;
};
