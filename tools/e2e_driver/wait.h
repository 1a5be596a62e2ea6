#pragma once
// Bounded waiting. Every wait of the driver polls and gives up with a
// DriverError that names what it waited for, so that a test fails instead
// of hanging.

#include <windows.h>

#include <functional>
#include <string>

namespace e2e {

// Generous: a bound only matters when something is wrong, and a loaded
// machine may take seconds to start a program under Wine.
constexpr DWORD kDefaultBoundMs = 15000;

// Polls condition every few tens of milliseconds until it holds; false when
// the bound passes first. An exception from condition ends the wait.
bool PollUntil(const std::function<bool()>& condition, DWORD boundMs);

// "timed out after N ms waiting for <what>": the text of a failed wait.
std::string TimedOut(const std::string& what, DWORD boundMs);

// PollUntil, throwing a DriverError with TimedOut's text.
void WaitUntil(const std::function<bool()>& condition, const std::string& what,
               DWORD boundMs = kDefaultBoundMs);

// Polls find until it yields a value (a std::optional), and returns that.
template <typename Find>
auto WaitFor(Find find, const std::string& what, DWORD boundMs = kDefaultBoundMs)
    -> typename decltype(find())::value_type {
  decltype(find()) found;
  WaitUntil([&] { return (found = find()).has_value(); }, what, boundMs);
  return *found;
}

void WaitUntilFileExists(const std::string& path, DWORD boundMs = kDefaultBoundMs);
void WaitUntilFileGone(const std::string& path, DWORD boundMs = kDefaultBoundMs);

}  // namespace e2e
