#include "my_thread.h"

#include <windows.h>


#include "core/job_messages.h"
#include "frame/system_dlls.h"
#include "write_resource.h"

void CMyThread::OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == UM_RUN_JOB) OnRunJob(wParam, lParam);
}

void CMyThread::OnRunJob(WPARAM jobCode, LPARAM showState) {
  if (RunJob(*this, static_cast<int>(jobCode), static_cast<int>(showState))) PostQuitMessage(0);
}

bool CMyThread::WriteResourceToFile(const std::string& path, unsigned short id,
                                    const char* type) {
  return ::WriteResourceToFile(path, id, type);
}

bool CMyThread::RunScript(const std::string& path, int showState) {
  SHELLEXECUTEINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = path.c_str();
  info.lpParameters = "";
  info.nShow = showState;
  if (!late::ShellExecuteExA(&info) || !info.hProcess) return false;
  WaitForSingleObject(info.hProcess, INFINITE);
  DWORD exitCode = 1;
  const bool ended = GetExitCodeProcess(info.hProcess, &exitCode) != 0;
  CloseHandle(info.hProcess);
  return ended && exitCode == 0;
}

void CMyThread::SendJobDone(int jobCode, int outcome) {
  SendMessageA(m_hMainWnd, UM_JOB_DONE, static_cast<WPARAM>(jobCode), outcome);
}

void CMyThread::PostJobDone(int jobCode, int outcome) {
  PostMessageA(m_hMainWnd, UM_JOB_DONE, static_cast<WPARAM>(jobCode), outcome);
}
