#pragma once
#include "window.h"

namespace e2e {

// A push button, check box or radio button of the program under test.
// Clicks are posted, never sent: a handler that opens a modal box would
// keep a sent click from returning until the box is closed.
class Button : public Window {
 public:
  explicit Button(const Window& window) : Window(window) {}

  // BM_CLICK: the button presses itself and tells its parent.
  void Click() const;
  // A left button press and release at the centre of the button, for
  // owner-drawn buttons that are to see the mouse as a user's click does.
  void ClickWithMouse() const;
  // BM_GETCHECK.
  bool IsChecked() const;
};

}  // namespace e2e
