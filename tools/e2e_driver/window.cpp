/*
 * Reads and drives a window through its handle, also when another process owns it. Text asks the
 * window itself by way of Send, which limits how long a handler may take; Post only queues a
 * message. Describe sends the window nothing, so the errors raised here can name a window that has
 * stopped answering.
 */
#include "window.h"

#include <cstdio>

#include "driver_error.h"
#include "program_text.h"

namespace e2e {
namespace {

// A handler that takes longer than this to answer a query is hung.
constexpr UINT kSendBoundMs = 5000;

std::string MessageName(UINT message) {
  char name[16];
  std::snprintf(name, sizeof name, "0x%04X", message);
  return std::string("message ") + name;
}

}  // namespace

std::string Window::ClassName() const {
  // Zeroed, so that a failed call yields an empty class name.
  char name[256] = {};
  GetClassNameA(m_handle, name, sizeof name);
  return name;
}

bool Window::IsTextStatic() const {
  if (!m_handle || ClassName() != "Static") return false;
  // Icons, bitmaps and frames share the class "Static"; only the type bits of the style tell them
  // from texts.
  switch (GetWindowLongA(m_handle, GWL_STYLE) & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
      return true;
    default:
      return false;
  }
}

std::string Window::Text() const {
  // WM_GETTEXTLENGTH leaves out the ending zero, but the size given to WM_GETTEXT counts it. For
  // "OK" the length is 2, the buffer 3, and the reply 2 trims the zero off again.
  std::wstring text(static_cast<size_t>(Send(WM_GETTEXTLENGTH)) + 1, L'\0');
  text.resize(static_cast<size_t>(
      Send(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return ToProgramText(text);
}

RECT Window::ScreenRect() const {
  RECT rect = {};
  if (!GetWindowRect(m_handle, &rect)) throw DriverError(Describe() + " has no rectangle: gone");
  return rect;
}

RECT Window::ClientRectOnScreen() const {
  RECT rect = {};
  if (!GetClientRect(m_handle, &rect)) throw DriverError(Describe() + " has no rectangle: gone");
  // A RECT is laid out as two POINTs, hence the count of 2; the null target stands for the screen.
  MapWindowPoints(m_handle, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT Window::RectIn(const Window& other) const {
  RECT rect = ScreenRect();
  MapWindowPoints(nullptr, other.Handle(), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

Window Window::Item(int id) const {
  const HWND item = GetDlgItem(m_handle, id);
  if (!item) throw DriverError(Describe() + " has no control " + std::to_string(id));
  return Window(item);
}

void Window::WaitForText(const std::string& expected, DWORD boundMs) const {
  std::string shown;
  // shown keeps the last text read, so that the error can say what was there instead.
  if (!PollUntil([&] { return (shown = Text()) == expected; }, boundMs))
    throw DriverError(TimedOut(Describe() + " to show \"" + expected + "\"", boundMs) +
                      "; it shows \"" + shown + "\"");
}

void Window::WaitUntilGone(DWORD boundMs) const {
  // Describe runs before the wait begins, while the window can still be named; once closed it
  // would only give "a closed window".
  WaitUntil([this] { return !Exists(); }, Describe() + " to close", boundMs);
}

std::string Window::Describe() const {
  if (!Exists()) return "a closed window";
  std::string description = ClassName();
  // Only a child window has a control id, so a top-level window is described without a number.
  if (GetWindowLongA(m_handle, GWL_STYLE) & WS_CHILD)
    description += " " + std::to_string(GetDlgCtrlID(m_handle));
  // Another process's window: GetWindowText reads the tree and sends nothing.
  char caption[256] = {};
  GetWindowTextA(m_handle, caption, sizeof caption);
  char handle[24];
  std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(m_handle));
  return description + " \"" + caption + "\" (" + handle + ")";
}

LRESULT Window::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(m_handle, message, wParam, lParam, SMTO_NORMAL, kSendBoundMs, &result)) {
    // Read before Describe is called, because the calls made there may change the last error.
    const bool hung = GetLastError() == ERROR_TIMEOUT;
    throw DriverError(Describe() + (hung ? " did not answer " : " could not take ") +
                      MessageName(message) +
                      (hung ? " within " + std::to_string(kSendBoundMs) + " ms" : ""));
  }
  return static_cast<LRESULT>(result);
}

void Window::Post(UINT message, WPARAM wParam, LPARAM lParam) const {
  // Success means only that the message was queued, not that the window has handled it.
  if (!PostMessageA(m_handle, message, wParam, lParam))
    throw DriverError(Describe() + " could not take a posted " + MessageName(message));
}

}  // namespace e2e
