#pragma once
// The real mouse, as the user moves it: input that the system sends to the
// window under the pointer (or the one that holds the capture), with the
// hit test, capture and move loop that it brings. Screen coordinates.

#include <windows.h>

namespace e2e {

void MoveMouseTo(POINT screen);
void PressLeftButton();
void ReleaseLeftButton();

}  // namespace e2e
