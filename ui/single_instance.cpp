#include "single_instance.h"

#include <cstdio>

namespace {

// The copy that runs may be starting too: its record and its window appear
// a moment after its lock.
constexpr DWORD kSearchBoundMs = 500;
constexpr DWORD kSearchStepMs = 20;

struct MainWindowSearch {
  DWORD processId;
  HWND found;
};

// The main dialog is the process's dialog window without an owner; its
// boxes and dialogs are owned by it.
BOOL CALLBACK VisitTopLevelWindow(HWND window, LPARAM searchAddress) {
  auto& search = *reinterpret_cast<MainWindowSearch*>(searchAddress);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  if (processId != search.processId || GetWindow(window, GW_OWNER) ||
      lstrcmpA(className, "#32770") != 0)
    return TRUE;
  search.found = window;
  return FALSE;
}

HWND FindMainWindowOf(DWORD processId) {
  MainWindowSearch search{processId, nullptr};
  EnumWindows(VisitTopLevelWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Neither call waits for the other program: it may be busy in a job.
void BringToFront(HWND mainWindow) {
  if (IsIconic(mainWindow)) ShowWindowAsync(mainWindow, SW_RESTORE);
  // A box the program shows stays in front of its main window.
  SetForegroundWindow(GetLastActivePopup(mainWindow));
}

}  // namespace

CSingleInstance::CSingleInstance(const char* programName) {
  char mutexName[MAX_PATH] = {};
  std::snprintf(mutexName, sizeof mutexName, "Local\\%s", programName);
  std::snprintf(m_ownerRecordName, sizeof m_ownerRecordName, "Local\\%s.Owner", programName);
  m_hMutex = CreateMutexA(nullptr, FALSE, mutexName);
  const DWORD error = GetLastError();
  // A copy run as administrator holds a lock that this one may not open:
  // it runs all the same.
  m_bFirst = m_hMutex != nullptr ? error != ERROR_ALREADY_EXISTS : error != ERROR_ACCESS_DENIED;
  if (!m_bFirst) return;

  m_hOwnerRecord = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(DWORD), m_ownerRecordName);
  if (!m_hOwnerRecord) return;
  if (void* view = MapViewOfFile(m_hOwnerRecord, FILE_MAP_WRITE, 0, 0, sizeof(DWORD))) {
    *static_cast<DWORD*>(view) = GetCurrentProcessId();
    UnmapViewOfFile(view);
  }
}

CSingleInstance::~CSingleInstance() {
  if (m_hOwnerRecord) CloseHandle(m_hOwnerRecord);
  if (m_hMutex) CloseHandle(m_hMutex);
}

void CSingleInstance::ActivateRunningCopy() const {
  const DWORD start = GetTickCount();
  do {
    const DWORD processId = RunningCopyProcessId();
    if (const HWND mainWindow = processId ? FindMainWindowOf(processId) : nullptr) {
      BringToFront(mainWindow);
      return;
    }
    Sleep(kSearchStepMs);
  } while (GetTickCount() - start < kSearchBoundMs);
}

// 0 while the record is not there yet, or cannot be read.
DWORD CSingleInstance::RunningCopyProcessId() const {
  const HANDLE record = OpenFileMappingA(FILE_MAP_READ, FALSE, m_ownerRecordName);
  if (!record) return 0;
  DWORD processId = 0;
  if (const void* view = MapViewOfFile(record, FILE_MAP_READ, 0, 0, sizeof(DWORD))) {
    processId = *static_cast<const DWORD*>(view);
    UnmapViewOfFile(view);
  }
  CloseHandle(record);
  return processId;
}
