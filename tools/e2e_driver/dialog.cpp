#include "dialog.h"

namespace e2e {
namespace {

// The key message's lParam: one repeat, the key's scan code, the context
// (Alt held) bit and, for a release, the previous-state and transition bits.
LPARAM KeyData(UINT virtualKey, bool altHeld, bool release) {
  DWORD flags = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
  if (altHeld) flags |= KF_ALTDOWN;
  if (release) flags |= KF_REPEAT | KF_UP;
  return static_cast<LPARAM>(1 | (flags << 16));
}

}  // namespace

void Dialog::PostCommand(int id) const {
  Post(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(Handle(), id)));
}

void Dialog::SystemCommand(UINT id) const { Post(WM_SYSCOMMAND, id); }

// The press may close the window before the release is posted: a release
// that finds no window is no failure.
void Dialog::PressKey(UINT virtualKey) const {
  const Window target(KeyboardTarget());
  target.Post(WM_KEYDOWN, virtualKey, KeyData(virtualKey, false, false));
  PostMessageA(target.Handle(), WM_KEYUP, virtualKey, KeyData(virtualKey, false, true));
}

void Dialog::PressAltF4() const {
  const Window target(KeyboardTarget());
  target.Post(WM_SYSKEYDOWN, VK_F4, KeyData(VK_F4, true, false));
  PostMessageA(target.Handle(), WM_SYSKEYUP, VK_F4, KeyData(VK_F4, true, true));
}

HWND Dialog::KeyboardTarget() const {
  // The focus belongs to the program's thread: ask that thread for it.
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(Handle(), nullptr);
  if (GetGUIThreadInfo(thread, &info) && info.hwndFocus && IsChild(Handle(), info.hwndFocus))
    return info.hwndFocus;
  return Handle();
}

}  // namespace e2e
