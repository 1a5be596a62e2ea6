#pragma once
#include <windows.h>

// A thread with a message queue. Derived classes handle the thread messages
// posted to it; the object deletes itself when its thread ends.
class CWinThread {
 public:
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;
  virtual ~CWinThread();

  BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
  }

  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  HWND m_hMainWnd = nullptr;  // the application's main window at the start

 protected:
  CWinThread() = default;

  // TRUE enters the message loop; FALSE ends the thread at once.
  virtual BOOL InitInstance() = 0;
  virtual int ExitInstance() { return 0; }
  // One message posted to the thread itself (no window).
  virtual void OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

 private:
  struct StartContext;
  static unsigned __stdcall ThreadEntry(void* context);
  int Run();

  friend CWinThread* BeginThread(CWinThread* thread, int priority);
};

// Starts the thread of a new object; returns only once the thread can
// receive thread messages, or nullptr (the object deleted) when it could not
// be started or its InitInstance failed.
CWinThread* BeginThread(CWinThread* thread, int priority);

template <class Thread>
Thread* AfxBeginThread(int priority = THREAD_PRIORITY_NORMAL) {
  return static_cast<Thread*>(BeginThread(new Thread, priority));
}
