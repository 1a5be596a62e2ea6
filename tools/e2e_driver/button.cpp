/*
 * Turns button actions into window messages: clicks are posted, while the check state is sent for
 * because its answer is needed.
 */
#include "button.h"

namespace e2e {

void Button::Click() const { Post(BM_CLICK); }

void Button::ClickWithMouse() const {
  RECT client = {};
  GetClientRect(Handle(), &client);
  const LPARAM centre = MAKELPARAM((client.left + client.right) / 2, (client.top + client.bottom) / 2);
  Post(WM_LBUTTONDOWN, MK_LBUTTON, centre);
  Post(WM_LBUTTONUP, 0, centre);
}

bool Button::IsChecked() const { return Send(BM_GETCHECK) == BST_CHECKED; }

}  // namespace e2e
