#pragma once
// A window of the program under test, reached from the test's process. The
// program's windows live in another process: everything about them that is
// not in the window tree is asked by message, and every sent message has a
// bound so that a hung program fails the test instead of hanging it.

#include <windows.h>

#include <string>

#include "wait.h"

namespace e2e {

class Window {
 public:
  explicit Window(HWND handle) : m_handle(handle) {}

  HWND Handle() const { return m_handle; }
  bool Exists() const { return IsWindow(m_handle) != FALSE; }
  std::string ClassName() const;
  // A Static control that shows a text (not a picture, icon or frame).
  bool IsTextStatic() const;
  // WM_GETTEXT, in code page 936: a top-level window's caption, a control's
  // text, the edit field of a combo box.
  std::string Text() const;
  RECT ScreenRect() const;
  RECT ClientRectOnScreen() const;
  // The window's rectangle in the client coordinates of another window.
  RECT RectIn(const Window& other) const;
  // The child control with this id; throws when there is none.
  Window Item(int id) const;

  void WaitForText(const std::string& expected, DWORD boundMs = kDefaultBoundMs) const;
  void WaitUntilGone(DWORD boundMs = kDefaultBoundMs) const;

  // For failure texts: class, control id, caption and handle, read from the
  // window tree without a message.
  std::string Describe() const;

  // Both throw a DriverError when the window is gone; Send also when the
  // program does not answer within a bound. Post what may open a modal box.
  // Send gives the message in its wide form: a text it carries is UTF-16.
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

 private:
  HWND m_handle;
};

}  // namespace e2e
