#pragma once
#include <windows.h>

#include <string>

#include "wide_text.h"

// A window handle with the calls the program makes on it. The wrapper never
// owns the window: dialogs destroy their own controls.
class CWnd {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  // A window still subclassed goes back to its own procedure.
  virtual ~CWnd();

  void Attach(HWND hwnd) { m_hWnd = hwnd; }
  // Attaches the window and routes its messages through this object's
  // message map first; what the map leaves goes on to the window's own
  // procedure. Undone when the window is destroyed.
  void Subclass(HWND hwnd);
  HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
  }
  // Texts are the program's (wide_text.h), shown through the wide calls.
  void SetWindowText(const std::string& text) const {
    ::SetWindowTextW(m_hWnd, WideFrom(text).c_str());
  }
  int MessageBox(const std::string& text, const std::string& caption, UINT type) const {
    return ::MessageBoxW(m_hWnd, WideFrom(text).c_str(), WideFrom(caption).c_str(), type);
  }
  HMENU GetSystemMenu(BOOL revert) const { return ::GetSystemMenu(m_hWnd, revert); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  RECT GetClientRect() const {
    RECT rect = {};
    ::GetClientRect(m_hWnd, &rect);
    return rect;
  }
  RECT GetWindowRect() const {
    RECT rect = {};
    ::GetWindowRect(m_hWnd, &rect);
    return rect;
  }
  void ClientToScreen(RECT& rect) const { MapRect(m_hWnd, nullptr, rect); }
  void ScreenToClient(RECT& rect) const { MapRect(nullptr, m_hWnd, rect); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  BOOL ShowWindow(int command) const { return ::ShowWindow(m_hWnd, command); }

  // The class's message map (message_map.h); false: not handled.
  virtual bool OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

  // A notification the parent passes back to its control (owner drawing);
  // true when the control handled it.
  virtual bool OnChildNotify(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

  HWND m_hWnd = nullptr;

 protected:
  // The window's own handling of WM_DESTROY, for a handler that adds to it.
  void OnDestroy() { CallSuper(WM_DESTROY, 0, 0); }

 private:
  static void MapRect(HWND from, HWND to, RECT& rect) {
    ::MapWindowPoints(from, to, reinterpret_cast<POINT*>(&rect), 2);
  }
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT CallSuper(UINT message, WPARAM wParam, LPARAM lParam) const;
  void Unsubclass();

  WNDPROC m_pfnSuper = nullptr;  // the window's own procedure while subclassed
};

class CButton : public CWnd {};

class CStatic : public CWnd {};

class CComboBox : public CWnd {
 public:
  void ResetContent() const { SendMessage(CB_RESETCONTENT); }
  int AddString(const std::string& text) const {
    const std::wstring entry = WideFrom(text);
    return static_cast<int>(
        ::SendMessageW(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str())));
  }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  std::string GetLBText(int index) const;
};
