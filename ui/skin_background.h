#pragma once
#include <windows.h>

// The skin's background picture, loaded once and kept selected in an
// off-screen device context, ready to be copied, until it is destroyed.
class CSkinBackground {
 public:
  CSkinBackground() = default;
  CSkinBackground(const CSkinBackground&) = delete;
  CSkinBackground& operator=(const CSkinBackground&) = delete;
  ~CSkinBackground();

  // Loads the picture into a device context compatible with the given one,
  // unless that is done; false when it cannot be.
  bool Load(UINT bitmapId, HDC compatibleWith);
  HDC GetSafeHdc() const { return m_hMemoryDC; }
  // The picture's size in pixels; 0 x 0 before it is loaded.
  SIZE Size() const { return m_size; }

 private:
  HBITMAP m_hBitmap = nullptr;
  HDC m_hMemoryDC = nullptr;
  HGDIOBJ m_hDisplaced = nullptr;
  SIZE m_size = {0, 0};
};
