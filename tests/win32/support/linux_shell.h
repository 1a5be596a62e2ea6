#pragma once
// Runs a command in the shell of the Linux host under which this Wine
// runs, so that Windows tests can have the tool's work judged by Linux
// tools (tests/disk/check-image.sh). Wine starts a Linux program handed to
// CreateProcess but neither waits for it nor reports its exit code: the
// command writes its output and exit code to files that this waits for.

#include <string>

struct LinuxShellResult {
  bool finished = false;
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

LinuxShellResult RunLinuxShell(const std::string& command, unsigned timeoutMs = 120000);

// The Linux path of a Windows path (Wine's own mapping).
std::string LinuxPathOf(const std::string& windowsPath);

// Single-quoted for the shell.
std::string ShellWord(const std::string& word);
