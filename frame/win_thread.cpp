/*
 * Starts a thread with a message queue and runs it until its loop ends. BeginThread fills in the
 * object, starts the thread and blocks on an event; ThreadEntry makes the queue, runs
 * InitInstance, reports the result through a context on the starter's stack and signals. The new
 * thread itself deletes the object, once its exit code is known.
 */
#include "win_thread.h"

#include <process.h>

#include "win_app.h"
#include "wnd.h"

struct CWinThread::StartContext {
  CWinThread* thread;
  HANDLE ready;
  BOOL initialised;
};

CWinThread::~CWinThread() {
  if (m_hThread) CloseHandle(m_hThread);
}

unsigned __stdcall CWinThread::ThreadEntry(void* param) {
  auto* context = static_cast<StartContext*>(param);
  CWinThread* const thread = context->thread;
  // A thread gets its queue with its first message call; until then a
  // posted thread message is lost.
  MSG msg;
  PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  const BOOL initialised = thread->InitInstance();
  context->initialised = initialised;
  SetEvent(context->ready);  // the context is gone from here on

  const int exitCode = initialised ? thread->Run() : thread->ExitInstance();
  delete thread;
  return static_cast<unsigned>(exitCode);
}

int CWinThread::Run() {
  MSG msg;
  // GetMessage gives 0 for WM_QUIT and -1 for an error; both end the loop.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.hwnd == nullptr) {
      OnThreadMessage(msg.message, msg.wParam, msg.lParam);
    } else {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return ExitInstance();
}

CWinThread* BeginThread(CWinThread* thread, int priority) {
  const CWnd* mainWindow = AfxGetMainWnd();
  thread->m_hMainWnd = mainWindow ? mainWindow->m_hWnd : nullptr;
  CWinThread::StartContext context{thread, CreateEventA(nullptr, TRUE, FALSE, nullptr), FALSE};
  if (!context.ready) {
    delete thread;
    return nullptr;
  }
  unsigned threadId = 0;
  // Created suspended, so the handle and id are stored before the thread can run and delete the
  // object.
  const auto handle = reinterpret_cast<HANDLE>(
      _beginthreadex(nullptr, 0, &CWinThread::ThreadEntry, &context, CREATE_SUSPENDED, &threadId));
  if (!handle) {
    CloseHandle(context.ready);
    delete thread;
    return nullptr;
  }
  thread->m_hThread = handle;
  thread->m_nThreadID = threadId;
  SetThreadPriority(handle, priority);
  ResumeThread(handle);
  WaitForSingleObject(context.ready, INFINITE);
  CloseHandle(context.ready);
  return context.initialised ? thread : nullptr;
}
