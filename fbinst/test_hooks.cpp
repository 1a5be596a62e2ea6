/*
 * Two hooks steered by environment variables: one appends each call's arguments to a log file, the
 * other delays the tool. With its variable unset or empty, each does nothing.
 */
#include "test_hooks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fbinst {
namespace {

// On Windows the raw command line after the program name, so that the log
// shows the caller's quoting.
std::string ArgumentText([[maybe_unused]] const std::vector<std::string>& args) {
#ifdef _WIN32
  const char* line = GetCommandLineA();
  const bool quoted = *line == '"';
  // Steps over the program name, up to the closing quote if it is quoted, else up to a blank:
  // "C:\a b\t.exe" load x leaves load x.
  for (++line; *line && (quoted ? *line != '"' : *line != ' ' && *line != '\t'); ++line) {
  }
  if (quoted && *line) ++line;
  while (*line == ' ' || *line == '\t') ++line;
  return line;
#else
  std::string text;
  for (const std::string& arg : args) {
    if (!text.empty()) text += ' ';
    // Only a space brings quotes; quotes inside an argument are not escaped.
    text += arg.find(' ') == std::string::npos ? arg : '"' + arg + '"';
  }
  return text;
#endif
}

}  // namespace

void LogCall(const std::vector<std::string>& args) {
  const char* path = std::getenv("FBINST_LOG");
  if (!path || !*path) return;
  if (FILE* log = std::fopen(path, "a")) {
    std::fprintf(log, "%s\n", ArgumentText(args).c_str());
    std::fclose(log);
  }
}

void WaitAsASlowDiskWould() {
  const char* delay = std::getenv("FBINST_DELAY_MS");
  if (delay && *delay) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
}

}  // namespace fbinst
