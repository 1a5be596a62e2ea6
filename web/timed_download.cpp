#include "timed_download.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "frame/system_dlls.h"

namespace {

// What the download thread and its caller share; it lives as long as the
// one of them that ends last.
struct Download {
  Download(std::string address, std::string file)
      : url(std::move(address)), privatePath(std::move(file)) {}
  const std::string url;
  const std::string privatePath;
  std::mutex mutex;
  std::condition_variable ended;
  bool hasEnded = false;   // the download thread has reported
  bool arrived = false;    // the platform reported the file there
  bool abandoned = false;  // the caller has stopped waiting
};

void RunDownload(const std::shared_ptr<Download>& download) {
  const HRESULT com = late::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const bool arrived = late::URLDownloadToFileA(nullptr, download->url.c_str(),
                                                download->privatePath.c_str(), 0, nullptr) == S_OK;
  if (SUCCEEDED(com)) late::CoUninitialize();
  std::lock_guard<std::mutex> lock(download->mutex);
  if (download->abandoned) {
    DeleteFileA(download->privatePath.c_str());
    return;
  }
  download->hasEnded = true;
  download->arrived = arrived;
  download->ended.notify_one();
}

}  // namespace

bool DownloadWithinLimit(const std::string& url, const std::string& path, unsigned long limitMs) {
  const auto download = std::make_shared<Download>(url, path + ".part");
  // A run that ended while its download was being written may have left it.
  DeleteFileA(download->privatePath.c_str());
  try {
    std::thread(RunDownload, download).detach();
  } catch (const std::system_error&) {
    return false;  // no thread, no download: as when the server is unreachable
  }

  std::unique_lock<std::mutex> lock(download->mutex);
  if (!download->ended.wait_for(lock, std::chrono::milliseconds(limitMs),
                                [&] { return download->hasEnded; })) {
    download->abandoned = true;
    return false;
  }
  if (download->arrived &&
      MoveFileExA(download->privatePath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
    return true;
  DeleteFileA(download->privatePath.c_str());
  return false;
}
