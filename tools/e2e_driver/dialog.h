#pragma once
#include "button.h"
#include "combo_box.h"
#include "window.h"

namespace e2e {

// A dialog of the program under test: its controls, its commands and the
// keys that the dialog manager turns into commands. All input is posted, so
// that a command that opens a modal box does not block the test.
class Dialog : public Window {
 public:
  explicit Dialog(const Window& window) : Window(window) {}

  Button ButtonItem(int id) const { return Button(Item(id)); }
  ComboBox ComboItem(int id) const { return ComboBox(Item(id)); }

  // WM_COMMAND from control id, as a click or the Enter key (IDOK) gives.
  void PostCommand(int id) const;
  // WM_SYSCOMMAND: an item of the window menu, or SC_CLOSE, SC_MINIMIZE...
  void SystemCommand(UINT id) const;
  // A key press and release at the focused control of the dialog (or the
  // dialog itself): the dialog manager turns Escape into IDCANCEL and Enter
  // into the default button.
  void PressKey(UINT virtualKey) const;
  // Alt+F4 at the focused control: the default window handling turns it
  // into the close request SC_CLOSE on the dialog.
  void PressAltF4() const;

 private:
  HWND KeyboardTarget() const;
};

}  // namespace e2e
