/*
 * Looks up the visible top-level windows of one process by walking the desktop with EnumWindows.
 * Each public lookup hands FindFirst a predicate; Visit applies it until the first match, and Wrap
 * turns the handle, or null, into an optional of the type asked for. Only the process id is kept
 * between calls, so a result describes the moment of its lookup.
 */
#include "process_windows.h"

#include "program_text.h"

namespace e2e {
namespace {

bool IsDialogClass(HWND window) { return Window(window).ClassName() == "#32770"; }

// Read from the window tree: nothing is sent to a window that may be busy.
std::string Caption(HWND window) {
  wchar_t caption[512] = {};
  return ToProgramText(std::wstring(caption, static_cast<size_t>(GetWindowTextW(window, caption, 512))));
}

bool IsMessageBox(HWND window) {
  return IsDialogClass(window) &&
         Window(GetDlgItem(window, MessageBoxWindow::kMessageId)).IsTextStatic() &&
         FindWindowExA(window, nullptr, "Button", nullptr) != nullptr;
}

struct Search {
  DWORD processId;
  const std::function<bool(HWND)>& matches;
  HWND found;
};

BOOL CALLBACK Visit(HWND window, LPARAM searchAddress) {
  auto& search = *reinterpret_cast<Search*>(searchAddress);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  // The predicate comes last, so that class, caption and child lookups are spent only on visible
  // windows of the wanted process.
  if (processId != search.processId || !IsWindowVisible(window) || !search.matches(window))
    return TRUE;
  search.found = window;
  return FALSE;
}

template <typename Found>
std::optional<Found> Wrap(HWND window) {
  if (!window) return std::nullopt;
  return Found(Window(window));
}

}  // namespace

std::optional<Dialog> ProcessWindows::FindMain() const {
  return Wrap<Dialog>(FindFirst([](HWND window) { return !GetWindow(window, GW_OWNER); }));
}

std::optional<Dialog> ProcessWindows::FindDialog(const std::string& caption) const {
  return Wrap<Dialog>(FindFirst(
      [&](HWND window) { return IsDialogClass(window) && Caption(window) == caption; }));
}

std::optional<MessageBoxWindow> ProcessWindows::FindMessageBox() const {
  return Wrap<MessageBoxWindow>(FindFirst(IsMessageBox));
}

HWND ProcessWindows::FindFirst(const std::function<bool(HWND)>& matches) const {
  Search search{m_processId, matches, nullptr};
  // EnumWindows also returns FALSE when Visit stops it on a match, so the outcome is read from
  // found, which stays null without one.
  EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace e2e
