#pragma once
// The start-up version check, without the window system: what the program
// does once the maker's version file has or has not arrived, and the
// addresses of the browser panel's two pages.

#include <cstddef>
#include <string>

// The version built into the program; the server's file announces a newer
// one with a higher number.
constexpr int BUILTIN_VERSION = 21;

constexpr char kVersionFileName[] = "version.ini";  // in the temp directory

// The downloaded version file, read by section and key.
class IVersionFile {
 public:
  virtual ~IVersionFile() = default;
  // "Ver" in section "Version", read as a signed number; absentValue when
  // there is none.
  virtual int ReadVersion(int absentValue) = 0;
  // "URL" in section "URL", cut to what a buffer of bufferSize bytes holds
  // with its terminator; empty when there is none.
  virtual std::string ReadDownloadUrl(std::size_t bufferSize) = 0;
};

enum class PanelPage { Announcement, Fallback };

struct UpdateDecision {
  PanelPage page = PanelPage::Fallback;
  bool offerNewVersion = false;  // tell the user that a newer version exists
  std::string browserUrl;        // hand to the user's web browser; empty: nothing
};

// Online when the version file arrived: the announcement page, and a newer
// version on offer when the file says so. The file is read only then.
UpdateDecision DecideUpdate(bool versionFileArrived, IVersionFile& versionFile);

// An absolute http or https address made only of the characters an address
// may hold: nothing else is ever handed to the shell, so a file path, another
// scheme or a quote that would split the browser's command line never is.
bool IsWebAddress(const std::string& text);

// server: the maker's web server, "http://host[:port]" with no trailing slash.
std::string VersionFileAddress(const std::string& server);
std::string AnnouncementPageAddress(const std::string& server);
// The local page "default\2.html" under the given directory, with exactly
// one backslash between them.
std::string FallbackPageAddress(const std::string& currentDirectory);
