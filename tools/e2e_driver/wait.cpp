/*
 * Polls a condition until it holds or a time bound passes. PollUntil has the loop and reports by
 * its result; WaitUntil turns a false into a DriverError, and the file waits build on that.
 */
#include "wait.h"

#include "driver_error.h"

namespace e2e {
namespace {

constexpr DWORD kPollIntervalMs = 25;

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

bool PollUntil(const std::function<bool()>& condition, DWORD boundMs) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    // The unsigned difference stays right when the tick count wraps to 0. The condition is tested
    // first, so even a bound of 0 tries it once.
    if (GetTickCount() - start >= boundMs) return false;
    Sleep(kPollIntervalMs);
  }
  return true;
}

std::string TimedOut(const std::string& what, DWORD boundMs) {
  return "timed out after " + std::to_string(boundMs) + " ms waiting for " + what;
}

void WaitUntil(const std::function<bool()>& condition, const std::string& what, DWORD boundMs) {
  if (!PollUntil(condition, boundMs)) throw DriverError(TimedOut(what, boundMs));
}

void WaitUntilFileExists(const std::string& path, DWORD boundMs) {
  WaitUntil([&] { return FileExists(path); }, "file " + path + " to exist", boundMs);
}

void WaitUntilFileGone(const std::string& path, DWORD boundMs) {
  WaitUntil([&] { return !FileExists(path); }, "file " + path + " to disappear", boundMs);
}

}  // namespace e2e
