/*
 * Looks for a process by file name in a snapshot of the running ones.
 */
#include "tests/win32/support/running_processes.h"

#include <windows.h>
#include <tlhelp32.h>

bool ProcessRuns(const char* exeName) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32 entry = {};
  // Process32First fails unless the structure's size is filled in beforehand.
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = Process32First(snapshot, &entry); more && !found;
       more = Process32Next(snapshot, &entry))
    found = lstrcmpiA(entry.szExeFile, exeName) == 0;
  CloseHandle(snapshot);
  return found;
}
