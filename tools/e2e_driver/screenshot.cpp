/*
 * Copies a rectangle of the screen into memory as 24-bit rows, reads pixels from them and saves
 * them as a BMP file. Of and OfClientArea choose the rectangle and OfScreenRect captures it;
 * OncePainted repeats Of until the window's texts show. PixelAt and SaveBmp both depend on the
 * bottom-up row layout that OfScreenRect asks GDI for.
 */
#include "screenshot.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "driver_error.h"
#include "wait.h"

namespace e2e {
namespace {

BITMAPINFOHEADER Header(int width, int height, DWORD imageBytes) {
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;  // positive: bottom-up rows
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = imageBytes;
  return header;
}

// EnumChildWindows also visits the children of children; returning TRUE keeps it going to the last
// one.
BOOL CALLBACK CollectChild(HWND child, LPARAM childrenAddress) {
  reinterpret_cast<std::vector<HWND>*>(childrenAddress)->push_back(child);
  return TRUE;
}

// The rectangles, in the window's own coordinates, where its texts show.
std::vector<RECT> TextRects(const Window& window) {
  std::vector<HWND> children;
  EnumChildWindows(window.Handle(), CollectChild, reinterpret_cast<LPARAM>(&children));
  const RECT outer = window.ScreenRect();
  std::vector<RECT> rects;
  for (const HWND handle : children) {
    const Window child(handle);
    // A hidden or empty static may never show a second colour, and waiting for it would use up the
    // whole bound.
    if (!IsWindowVisible(handle) || !child.IsTextStatic() || child.Text().empty()) continue;
    RECT rect = child.ScreenRect();
    // With the window's left edge at 100, a static at screen x 130 moves to 30, its column in a
    // shot taken by Of.
    OffsetRect(&rect, -outer.left, -outer.top);
    rects.push_back(rect);
  }
  return rects;
}

// A text shows as pixels of another colour than its background; before it
// is painted, its rectangle has one colour.
bool ShowsSomething(const Screenshot& shot, RECT rect) {
  const RECT whole = {0, 0, shot.Width(), shot.Height()};
  // Besides finding an empty overlap, this clips rect to the shot, so that the loops below stay
  // within the range PixelAt accepts.
  if (!IntersectRect(&rect, &rect, &whole)) return true;  // off the screen: nothing to wait for
  const COLORREF first = shot.PixelAt(rect.left, rect.top);
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      if (shot.PixelAt(x, y) != first) return true;
  return false;
}

}  // namespace

// Stride() reads m_width, so the class must declare m_width before m_rows. A 5 x 2 shot gets 16 *
// 2 = 32 bytes.
Screenshot::Screenshot(int width, int height)
    : m_width(width), m_height(height), m_rows(static_cast<size_t>(Stride()) * height) {}

Screenshot Screenshot::Of(const Window& window) { return OfScreenRect(window.ScreenRect(), window); }

Screenshot Screenshot::OfClientArea(const Window& window) {
  return OfScreenRect(window.ClientRectOnScreen(), window);
}

Screenshot Screenshot::OncePainted(const Window& window, DWORD boundMs) {
  // Read once, before the polling. The rectangles are relative to the window, so they still fit
  // when it moves between two shots.
  const std::vector<RECT> texts = TextRects(window);
  std::optional<Screenshot> shot;
  WaitUntil(
      [&] {
        shot = Of(window);
        // With no texts to wait for, all_of holds at once and the first shot is returned.
        return std::all_of(texts.begin(), texts.end(),
                           [&](const RECT& text) { return ShowsSomething(*shot, text); });
      },
      "the texts of " + window.Describe() + " to show on the screen", boundMs);
  // The condition has run at least once when WaitUntil returns, so shot holds a value: the one
  // that passed.
  return *shot;
}

Screenshot Screenshot::OfScreenRect(const RECT& rect, const Window& window) {
  Screenshot shot(rect.right - rect.left, rect.bottom - rect.top);
  // A zero width or height leaves the buffer empty. Throwing before the first GDI object is made
  // leaves nothing to release.
  if (shot.m_rows.empty()) throw DriverError(window.Describe() + " has no area to capture");

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, shot.m_width, shot.m_height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  const bool copied =
      BitBlt(memory, 0, 0, shot.m_width, shot.m_height, screen, rect.left, rect.top, SRCCOPY);
  // GetDIBits requires a bitmap that is not selected into a device context, so the old one goes
  // back first.
  SelectObject(memory, previous);
  BITMAPINFO info = {};
  // GDI converts from the screen's own format to the one described here. An image size of 0 is
  // allowed for BI_RGB.
  info.bmiHeader = Header(shot.m_width, shot.m_height, 0);
  const bool read = copied && GetDIBits(memory, bitmap, 0, shot.m_height, shot.m_rows.data(),
                                        &info, DIB_RGB_COLORS) == shot.m_height;
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  // Thrown only after the GDI objects are released, so that a failed capture leaks none.
  if (!read) throw DriverError("could not read the screen over " + window.Describe());
  return shot;
}

COLORREF Screenshot::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height)
    throw DriverError("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                      ") lies outside a " + std::to_string(m_width) + " x " +
                      std::to_string(m_height) + " screenshot");
  // Row 0 in memory is the lowest: at height 10, y = 0 reads row 9. The bytes lie blue, green,
  // red, while RGB takes red first.
  const BYTE* pixel = &m_rows[static_cast<size_t>(m_height - 1 - y) * Stride() + 3 * x];
  return RGB(pixel[2], pixel[1], pixel[0]);
}

void Screenshot::SaveBmp(const std::string& path) const {
  const auto imageBytes = static_cast<DWORD>(m_rows.size());
  const BITMAPINFOHEADER info = Header(m_width, m_height, imageBytes);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;  // "BM"
  // The pixels follow the two headers directly, at 14 + 40 = 54 bytes.
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + imageBytes;

  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(reinterpret_cast<const char*>(m_rows.data()), imageBytes);
  // A failed open or write leaves the stream in a failed state, so this one check after the flush
  // covers them all.
  if (!out.flush()) throw DriverError("could not write the screenshot " + path);
}

}  // namespace e2e
