#include "single_instance.h"

#include <cstdio>

namespace {

// The copy that runs may be starting too: its record and its window appear
// a moment after its lock.
constexpr DWORD kSearchBoundMs = 500;
constexpr DWORD kSearchStepMs = 20;
// A copy that made way ends within moments; one that is stuck answers no
// request in the first place.
constexpr DWORD kMakeWayAnswerMs = 2000;
constexpr DWORD kTakeOverBoundMs = 10000;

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
  std::snprintf(m_mutexName, sizeof m_mutexName, "Local\\%s", programName);
  std::snprintf(m_ownerRecordName, sizeof m_ownerRecordName, "Local\\%s.Owner", programName);
  m_bFirst = TakeLock();
}

CSingleInstance::~CSingleInstance() {
  if (m_hOwnerRecord) CloseHandle(m_hOwnerRecord);
  if (m_hMutex) CloseHandle(m_hMutex);
}

// The lock is the mutex's existence: it lasts while any copy holds a handle.
bool CSingleInstance::TakeLock() {
  if (m_hMutex) CloseHandle(m_hMutex);
  m_hMutex = CreateMutexA(nullptr, FALSE, m_mutexName);
  const DWORD error = GetLastError();
  // A copy run as administrator holds a lock that this one may not open:
  // that copy runs, and this one is not the first.
  const bool first =
      m_hMutex != nullptr ? error != ERROR_ALREADY_EXISTS : error != ERROR_ACCESS_DENIED;
  if (!first) return false;

  m_hOwnerRecord = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(OwnerRecord), m_ownerRecordName);
  if (!m_hOwnerRecord) return true;
  if (void* view = MapViewOfFile(m_hOwnerRecord, FILE_MAP_WRITE, 0, 0, sizeof(OwnerRecord))) {
    *static_cast<OwnerRecord*>(view) = {GetCurrentProcessId(), IsElevated() ? 1u : 0u};
    UnmapViewOfFile(view);
  }
  return true;
}

bool CSingleInstance::IsElevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION elevation = {};
  DWORD size = 0;
  const BOOL known =
      GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size);
  CloseHandle(token);
  return known && elevation.TokenIsElevated;
}

// Unknown counts as elevated: no takeover on a guess.
bool CSingleInstance::IsRunningCopyElevated() {
  const OwnerRecord owner = RunningCopy();
  return owner.processId == 0 || owner.elevated != 0;
}

bool CSingleInstance::AskRunningCopyToMakeWay() {
  const HWND mainWindow = RunningCopyMainWindow();
  DWORD_PTR answer = 0;
  return mainWindow &&
         SendMessageTimeoutA(mainWindow, UM_MAKE_WAY, 0, 0, SMTO_ABORTIFHUNG, kMakeWayAnswerMs,
                             &answer) &&
         answer == 1;
}

bool CSingleInstance::TakeOverLock() {
  const DWORD start = GetTickCount();
  do {
    m_bFirst = TakeLock();
    if (m_bFirst) return true;
    Sleep(kSearchStepMs);
  } while (GetTickCount() - start < kTakeOverBoundMs);
  return false;
}

void CSingleInstance::ActivateRunningCopy() {
  if (const HWND mainWindow = RunningCopyMainWindow()) BringToFront(mainWindow);
}

CSingleInstance::OwnerRecord CSingleInstance::RunningCopy() const {
  OwnerRecord owner = {};
  const HANDLE record = OpenFileMappingA(FILE_MAP_READ, FALSE, m_ownerRecordName);
  if (!record) return owner;
  if (const void* view = MapViewOfFile(record, FILE_MAP_READ, 0, 0, sizeof owner)) {
    owner = *static_cast<const OwnerRecord*>(view);
    UnmapViewOfFile(view);
  }
  CloseHandle(record);
  return owner;
}

HWND CSingleInstance::RunningCopyMainWindow() const {
  const DWORD start = GetTickCount();
  do {
    const DWORD processId = RunningCopy().processId;
    if (const HWND mainWindow = processId ? FindMainWindowOf(processId) : nullptr)
      return mainWindow;
    Sleep(kSearchStepMs);
  } while (GetTickCount() - start < kSearchBoundMs);
  return nullptr;
}
