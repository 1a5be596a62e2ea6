#pragma once
// Runs programs as a shell would for the tool's native tests: the tool
// itself on image files, and the outside tools that judge its work.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

inline std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a shell command line; standard error is kept apart in `errFile`.
inline RunResult RunShell(const std::string& command, const std::string& errFile) {
  RunResult result;
  FILE* pipe = popen((command + " 2>" + ShellQuoted(errFile)).c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, got);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile, std::ios::binary);
  std::stringstream text;
  text << err.rdbuf();
  result.err = text.str();
  return result;
}

inline std::string CommandLine(const std::string& program, const std::vector<std::string>& args) {
  std::string line = ShellQuoted(program);
  for (const std::string& arg : args) line += " " + ShellQuoted(arg);
  return line;
}
