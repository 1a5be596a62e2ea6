// The start-up marks of the benchmark's build of the program: the first
// time of each mark, written as "QPC-TICKS PHASE" lines to the file named
// by STARTUP_PROBE_FILE once the last phase, the first paint, has ended.
// The counter is the system's, so the benchmark compares it with the moment
// it created the process.

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "ui/startup_marks.h"

namespace {

constexpr char kLastPhase[] = "first paint";
constexpr int kMaxMarks = 16;

struct Mark {
  const char* phase;
  LONGLONG ticks;
};

Mark g_marks[kMaxMarks];
int g_markCount = 0;
bool g_written = false;

bool Seen(const char* phase) {
  for (int i = 0; i < g_markCount; ++i)
    if (std::strcmp(g_marks[i].phase, phase) == 0) return true;
  return false;
}

void WriteMarks() {
  char path[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("STARTUP_PROBE_FILE", path, MAX_PATH)) return;
  std::FILE* file = std::fopen(path, "w");
  if (!file) return;
  for (int i = 0; i < g_markCount; ++i)
    std::fprintf(file, "%lld %s\n", g_marks[i].ticks, g_marks[i].phase);
  std::fclose(file);
}

}  // namespace

void MarkStartupPhase(const char* endedPhase) {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  if (g_written || g_markCount == kMaxMarks || Seen(endedPhase)) return;
  g_marks[g_markCount++] = {endedPhase, now.QuadPart};
  if (std::strcmp(endedPhase, kLastPhase) == 0) {
    WriteMarks();
    g_written = true;
  }
}
