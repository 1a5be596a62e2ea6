#pragma once
#include <windows.h>
#include <ocidl.h>

#include <memory>
#include <mutex>

// The off-screen picture that playback draws into and the paint handler
// copies to the window: a memory device context holding a bitmap in the
// screen's format, and the save-under of a frame that is to be restored.
//
// The animation thread draws while the user-interface thread paints, so
// every operation takes one lock for the time its pixels move; nothing
// holds it across a frame's wait.
class CAnimationCanvas {
 public:
  // A canvas of width x height compatible with `hScreenDC`; null when the
  // context or the bitmap cannot be made.
  static std::shared_ptr<CAnimationCanvas> Create(HDC hScreenDC, int width, int height);
  ~CAnimationCanvas();

  CAnimationCanvas(const CAnimationCanvas&) = delete;
  CAnimationCanvas& operator=(const CAnimationCanvas&) = delete;

  RECT Bounds() const { return {0, 0, m_nWidth, m_nHeight}; }

  // `brush` may be a system-colour brush value (COLOR_x + 1).
  void Fill(const RECT& rect, HBRUSH brush);
  // With a brush made for this fill; nothing when it cannot be made.
  void FillSolid(const RECT& rect, COLORREF colour);
  // The whole picture, upright, scaled into `rect`; its transparent pixels
  // leave the canvas as it was. False when the picture cannot be drawn.
  bool Render(IPicture* picture, const RECT& rect);

  // Keeps what lies under `rect` so that RestoreSaveUnder can put it back;
  // keeps nothing when no room can be had for it.
  void SaveUnder(const RECT& rect);
  // Puts the kept pixels back at `rect`'s corner and lets go of them.
  void RestoreSaveUnder(const RECT& rect);

  // Copies the whole canvas to 0,0 of `hTargetDC`.
  void CopyTo(HDC hTargetDC);

 private:
  CAnimationCanvas() = default;
  void ReleaseSaveUnder();

  std::mutex m_lock;
  int m_nWidth = 0;
  int m_nHeight = 0;
  HDC m_hCanvasDC = nullptr;
  HBITMAP m_hCanvasBitmap = nullptr;
  HGDIOBJ m_hCanvasOldBitmap = nullptr;
  HDC m_hSavedDC = nullptr;
  HBITMAP m_hSavedBitmap = nullptr;
  HGDIOBJ m_hSavedOldBitmap = nullptr;
};
