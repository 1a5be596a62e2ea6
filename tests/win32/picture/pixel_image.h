#pragma once
// Pixels read back from a device context or from the screen, for comparing
// what the control shows with what it should show.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;  // rows top down

  COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool IsAll(COLORREF colour) const;
  bool operator==(const PixelImage& other) const {
    return width == other.width && height == other.height && pixels == other.pixels;
  }
  bool operator!=(const PixelImage& other) const { return !(*this == other); }
};

// The pixels of 0,0 width x height of `dc`.
PixelImage ReadPixels(HDC dc, int width, int height);
// What `draw` leaves in a width x height bitmap in the screen's format.
PixelImage DrawnImage(int width, int height, const std::function<void(HDC)>& draw);
// What the screen shows over the window.
PixelImage ScreenImage(HWND window);

std::string Describe(COLORREF colour);
