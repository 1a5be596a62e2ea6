/*
 * Carries one job from its thread message to the end of the thread. OnThreadMessage hands
 * UM_RUN_JOB to OnRunJob, which passes this object to RunJob as its ports. When RunJob returns
 * true, the thread is asked to quit.
 */
#include "my_thread.h"

#include <windows.h>

#include "command_processor.h"
#include "core/job_messages.h"
#include "write_resource.h"

void CMyThread::OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == UM_RUN_JOB) OnRunJob(wParam, lParam);
}

void CMyThread::OnRunJob(WPARAM jobCode, LPARAM showState) {
  if (RunJob(*this, static_cast<int>(jobCode), static_cast<int>(showState))) PostQuitMessage(0);
}

HeldFile CMyThread::HoldResourceFile(const std::string& path, unsigned short id,
                                     const char* type) {
  return ::HoldResourceFile(path, id, type);
}

// A job writes the disk: it is never ended from here, however long it takes.
bool CMyThread::RunScript(const std::string& path, const std::string& workingDirectory,
                          int showState) {
  // Quoted, so that a path with spaces stays one command.
  const CCommandProcess script("\"" + path + "\"", workingDirectory, showState);
  if (!script.Process()) return false;
  WaitForSingleObject(script.Process(), INFINITE);
  DWORD exitCode = 1;
  return GetExitCodeProcess(script.Process(), &exitCode) && exitCode == 0;
}

// Returns only once the main window has handled the report; PostJobDone does not wait for that.
void CMyThread::SendJobDone(int jobCode, int outcome) {
  SendMessageA(m_hMainWnd, UM_JOB_DONE, static_cast<WPARAM>(jobCode), outcome);
}

void CMyThread::PostJobDone(int jobCode, int outcome) {
  PostMessageA(m_hMainWnd, UM_JOB_DONE, static_cast<WPARAM>(jobCode), outcome);
}
