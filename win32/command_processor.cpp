#include "command_processor.h"

#include "frame/system_directory.h"

namespace {

constexpr UINT kEndedExitCode = ERROR_TIMEOUT;
constexpr DWORD kEndBoundMs = 2000;

// Until the job holds no running process, for a moment at most.
void WaitUntilEmpty(HANDLE job) {
  for (DWORD waited = 0; waited < kEndBoundMs; waited += 10) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                   sizeof accounting, nullptr) ||
        accounting.ActiveProcesses == 0)
      return;
    Sleep(10);
  }
}

// Handles every message waiting for the calling thread as a dialog's own
// loop does. False once the thread has been asked to quit; the request is
// put back for the loop that owns it.
bool HandleWaitingMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    const HWND dialog = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (dialog && IsDialogMessageA(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return true;
}

// Waits for the object up to the limit while the thread's windows go on
// painting and answering; true when it was signalled.
bool WaitHandlingMessages(HANDLE object, DWORD limitMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD elapsed = GetTickCount() - start;
    const DWORD left = elapsed < limitMs ? limitMs - elapsed : 0;
    const DWORD woken =
        MsgWaitForMultipleObjectsEx(1, &object, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken != WAIT_OBJECT_0 + 1) return woken == WAIT_OBJECT_0;
    if (!HandleWaitingMessages()) {
      const DWORD now = GetTickCount() - start;
      return WaitForSingleObject(object, now < limitMs ? limitMs - now : 0) == WAIT_OBJECT_0;
    }
  }
}

}  // namespace

CCommandProcess::CCommandProcess(const std::string& commandText,
                                 const std::string& workingDirectory, int showState) {
  const std::string processor = SystemFilePath("cmd.exe");
  if (processor.empty()) return;
  // Past /c the command processor takes the first and the last double
  // quote away when the text holds more than two: one more pair keeps the
  // text as it is.
  std::string commandLine = "\"" + processor + "\" /d /c \"" + commandText + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showState);
  const DWORD flags = CREATE_SUSPENDED | (showState == SW_HIDE ? CREATE_NO_WINDOW : 0);
  PROCESS_INFORMATION started = {};
  if (!CreateProcessA(processor.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags,
                      nullptr, workingDirectory.c_str(), &startup, &started))
    return;
  m_hProcess = started.hProcess;
  m_hJob = CreateJobObjectA(nullptr, nullptr);
  if (m_hJob && !AssignProcessToJobObject(m_hJob, m_hProcess)) {
    CloseHandle(m_hJob);
    m_hJob = nullptr;
  }
  ResumeThread(started.hThread);
  CloseHandle(started.hThread);
}

CCommandProcess::~CCommandProcess() {
  if (m_hJob) CloseHandle(m_hJob);
  if (m_hProcess) CloseHandle(m_hProcess);
}

void CCommandProcess::End() {
  if (m_hJob && TerminateJobObject(m_hJob, kEndedExitCode)) {
    WaitUntilEmpty(m_hJob);
  } else {
    TerminateProcess(m_hProcess, kEndedExitCode);
  }
  WaitForSingleObject(m_hProcess, kEndBoundMs);
}

CommandOutcome CCommandProcessor::Run(const std::string& commandText,
                                      const std::string& workingDirectory, unsigned limitMs) {
  CCommandProcess command(commandText, workingDirectory, SW_HIDE);
  if (!command.Process()) return CommandOutcome::kNotStarted;
  if (WaitHandlingMessages(command.Process(), limitMs)) return CommandOutcome::kEnded;
  command.End();
  return CommandOutcome::kEndedAtLimit;
}
