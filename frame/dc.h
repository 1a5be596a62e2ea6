#pragma once
#include <windows.h>

// A device context the caller lends: the wrapper never releases it.
class CDC {
 public:
  explicit CDC(HDC hdc) : m_hDC(hdc) {}
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC GetSafeHdc() const { return m_hDC; }
  int SetBkMode(int mode) const { return ::SetBkMode(m_hDC, mode); }
  COLORREF SetTextColor(COLORREF colour) const { return ::SetTextColor(m_hDC, colour); }
  BOOL BitBlt(int x, int y, int width, int height, HDC source, int xSource, int ySource,
              DWORD rop) const {
    return ::BitBlt(m_hDC, x, y, width, height, source, xSource, ySource, rop);
  }
  // Paints the rectangle in one colour; the background colour is changed.
  void FillSolidRect(const RECT& rect, COLORREF colour) const {
    ::SetBkColor(m_hDC, colour);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  }

 protected:
  HDC m_hDC;
};

// The device context of a window's client area, from GetDC to ReleaseDC.
class CClientDC : public CDC {
 public:
  explicit CClientDC(HWND hwnd) : CDC(GetDC(hwnd)), m_hWnd(hwnd) {}
  ~CClientDC() {
    if (m_hDC) ReleaseDC(m_hWnd, m_hDC);
  }

 private:
  HWND m_hWnd;
};
