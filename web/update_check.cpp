#include "update_check.h"

#include <windows.h>

#include <vector>

#include "core/preparation_controller.h"
#include "core/texts.h"
#include "core/update_check.h"
#include "explorer.h"
#include "frame/system_dlls.h"
#include "frame/wnd.h"
#include "timed_download.h"

namespace {

// From the start of the version file's download.
constexpr unsigned long kVersionDownloadLimitMs = 10000;

// The downloaded copy, read through the platform's profile reader, which
// wants a full path.
class CProfileVersionFile : public IVersionFile {
 public:
  explicit CProfileVersionFile(const std::string& path) : m_path(path) {}

  int ReadVersion(int absentValue) override {
    return static_cast<int>(GetPrivateProfileIntA("Version", "Ver", absentValue, m_path.c_str()));
  }
  std::string ReadDownloadUrl(std::size_t bufferSize) override {
    std::vector<char> buffer(bufferSize, '\0');
    GetPrivateProfileStringA("URL", "URL", nullptr, buffer.data(), static_cast<DWORD>(bufferSize),
                             m_path.c_str());
    return buffer.data();
  }

 private:
  std::string m_path;
};

// The local page under the directory the program was started in; the
// panel stays blank when that directory cannot be read into its buffer.
void NavigateToFallbackPage(CExplorer1& browser) {
  char directory[MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, directory);
  if (length == 0 || length >= MAX_PATH) return;
  browser.Navigate(FallbackPageAddress(directory));
}

}  // namespace

// A captive portal or a firewall that swallows packets accepts the
// connection and never answers: past the limit the check goes on as though
// the file had not arrived, and the dialog appears.
void RunUpdateCheck(const CWnd& dialog, CExplorer1& browser, const std::string& server) {
  const std::string localCopy = g_strTempDir + kVersionFileName;
  const bool arrived =
      DownloadWithinLimit(VersionFileAddress(server), localCopy, kVersionDownloadLimitMs);
  CProfileVersionFile versionFile(localCopy);
  const UpdateDecision decision = DecideUpdate(arrived, versionFile);
  if (decision.page == PanelPage::Fallback) {
    NavigateToFallbackPage(browser);
    return;
  }
  if (!decision.browserUrl.empty())
    late::ShellExecuteA(dialog.m_hWnd, "open", decision.browserUrl.c_str(), nullptr, nullptr,
                        SW_SHOW);
  if (decision.offerNewVersion) dialog.MessageBox(kMessageNewVersion, kMessageCaption, MB_OK);
  DeleteFileA(localCopy.c_str());
  browser.Navigate(AnnouncementPageAddress(server));
}
