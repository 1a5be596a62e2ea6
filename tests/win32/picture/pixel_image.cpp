/*
 * Copies pixels out of GDI or a screenshot into a PixelImage, row by row from the top, so that
 * images compare as plain vectors. DrawnImage draws into a memory bitmap and reads that through
 * ReadPixels.
 */
#include "pixel_image.h"

#include <algorithm>
#include <cstdio>

#include "e2e_driver/screenshot.h"

// An empty image is no colour at all; std::all_of alone would say true for it.
bool PixelImage::IsAll(COLORREF colour) const {
  return !pixels.empty() &&
         std::all_of(pixels.begin(), pixels.end(), [colour](COLORREF p) { return p == colour; });
}

PixelImage ReadPixels(HDC dc, int width, int height) {
  PixelImage image{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.pixels.push_back(GetPixel(dc, x, y));
  return image;
}

PixelImage DrawnImage(int width, int height, const std::function<void(HDC)>& draw) {
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  // Made from the screen's context: a new memory context holds a monochrome bitmap, and a bitmap
  // compatible with it would be monochrome too.
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  draw(memory);
  PixelImage image = ReadPixels(memory, width, height);
  // DeleteObject fails on a bitmap that is still selected.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return image;
}

PixelImage ScreenImage(HWND window) {
  const e2e::Screenshot shot = e2e::Screenshot::Of(e2e::Window(window));
  PixelImage image{shot.Width(), shot.Height(), {}};
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) image.pixels.push_back(shot.PixelAt(x, y));
  return image;
}

std::string Describe(COLORREF colour) {
  char text[32];
  std::snprintf(text, sizeof text, "rgb(%u,%u,%u)", GetRValue(colour), GetGValue(colour),
                GetBValue(colour));
  return text;
}
