/*
 * Hands a job to a fresh thread; false when the thread or the message fails, and then no job runs.
 */
#include "worker_launcher.h"

#include "core/job_messages.h"
#include "frame/win_thread.h"
#include "my_thread.h"

bool CWorkerLauncher::StartWorker(int jobCode, int showState) {
  CMyThread* const worker = AfxBeginThread<CMyThread>();
  return worker && worker->PostThreadMessage(UM_RUN_JOB, static_cast<WPARAM>(jobCode), showState);
}
