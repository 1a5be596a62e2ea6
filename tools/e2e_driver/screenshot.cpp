#include "screenshot.h"

#include <fstream>

#include "driver_error.h"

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

}  // namespace

Screenshot::Screenshot(int width, int height)
    : m_width(width), m_height(height), m_rows(static_cast<size_t>(Stride()) * height) {}

Screenshot Screenshot::Of(const Window& window) { return OfScreenRect(window.ScreenRect(), window); }

Screenshot Screenshot::OfClientArea(const Window& window) {
  return OfScreenRect(window.ClientRectOnScreen(), window);
}

Screenshot Screenshot::OfScreenRect(const RECT& rect, const Window& window) {
  Screenshot shot(rect.right - rect.left, rect.bottom - rect.top);
  if (shot.m_rows.empty()) throw DriverError(window.Describe() + " has no area to capture");

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, shot.m_width, shot.m_height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  const bool copied =
      BitBlt(memory, 0, 0, shot.m_width, shot.m_height, screen, rect.left, rect.top, SRCCOPY);
  SelectObject(memory, previous);
  BITMAPINFO info = {};
  info.bmiHeader = Header(shot.m_width, shot.m_height, 0);
  const bool read = copied && GetDIBits(memory, bitmap, 0, shot.m_height, shot.m_rows.data(),
                                        &info, DIB_RGB_COLORS) == shot.m_height;
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (!read) throw DriverError("could not read the screen over " + window.Describe());
  return shot;
}

COLORREF Screenshot::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height)
    throw DriverError("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                      ") lies outside a " + std::to_string(m_width) + " x " +
                      std::to_string(m_height) + " screenshot");
  const BYTE* pixel = &m_rows[static_cast<size_t>(m_height - 1 - y) * Stride() + 3 * x];
  return RGB(pixel[2], pixel[1], pixel[0]);
}

void Screenshot::SaveBmp(const std::string& path) const {
  const auto imageBytes = static_cast<DWORD>(m_rows.size());
  const BITMAPINFOHEADER info = Header(m_width, m_height, imageBytes);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + imageBytes;

  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(reinterpret_cast<const char*>(m_rows.data()), imageBytes);
  if (!out.flush()) throw DriverError("could not write the screenshot " + path);
}

}  // namespace e2e
