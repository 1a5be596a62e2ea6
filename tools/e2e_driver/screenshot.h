#pragma once
// A picture of what the screen shows over a window's rectangle. It is read
// from the screen because PrintWindow paints another process's window black
// under Wine; a window lying on top shows in the picture.

#include <windows.h>

#include <string>
#include <vector>

#include "window.h"

namespace e2e {

class Screenshot {
 public:
  static Screenshot Of(const Window& window);
  // Only the client area: x and y are client coordinates.
  static Screenshot OfClientArea(const Window& window);
  // Of(window), once the screen shows something in the rectangle of each of
  // its visible text statics that has a text. Wine paints a new window's
  // parts one after the other and copies them to the screen later, so that
  // a capture taken at once may lack a box's message. Throws when the bound
  // passes first.
  static Screenshot OncePainted(const Window& window, DWORD boundMs = kDefaultBoundMs);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // x and y from the captured rectangle's top left corner.
  COLORREF PixelAt(int x, int y) const;
  // A 24-bit BMP file; throws when it cannot be written.
  void SaveBmp(const std::string& path) const;

 private:
  Screenshot(int width, int height);
  static Screenshot OfScreenRect(const RECT& rect, const Window& window);
  int Stride() const { return (3 * m_width + 3) & ~3; }

  int m_width;
  int m_height;
  std::vector<BYTE> m_rows;  // as a BMP holds them: bottom-up, blue-green-red, 4-byte rows
};

}  // namespace e2e
