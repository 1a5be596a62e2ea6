#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// A bitmap resource as an executable file stores it (a 24-bit uncompressed
// DIB), read from the file itself: what a screenshot of the program is
// compared with.
class ProgramBitmap {
 public:
  // Throws a DriverError when the file has no such bitmap or it is not a
  // 24-bit uncompressed one.
  ProgramBitmap(const std::string& executable, WORD id);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // x and y from the top left corner.
  COLORREF PixelAt(int x, int y) const;

 private:
  int m_width = 0;
  int m_height = 0;
  bool m_bottomUp = true;
  std::vector<BYTE> m_rows;  // blue-green-red, 4-byte rows, as stored
};

}  // namespace e2e
