/*
 * Draws playback frames into a memory bitmap and copies it to a target context. Drawing, saving,
 * restoring and copying hold m_lock while they use the contexts, so a copy never catches an
 * operation halfway. SaveUnder keeps a rectangle before a frame covers it and RestoreSaveUnder
 * puts it back once; in between, the m_hSaved handles carry the state.
 */
#include "animation_canvas.h"

namespace {

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

}  // namespace

std::shared_ptr<CAnimationCanvas> CAnimationCanvas::Create(HDC hScreenDC, int width, int height) {
  // On an early return the destructor frees whatever was already made.
  std::shared_ptr<CAnimationCanvas> canvas(new CAnimationCanvas);
  canvas->m_hCanvasDC = CreateCompatibleDC(hScreenDC);
  if (!canvas->m_hCanvasDC) return nullptr;
  canvas->m_hCanvasBitmap = CreateCompatibleBitmap(hScreenDC, width, height);
  if (!canvas->m_hCanvasBitmap) return nullptr;
  canvas->m_hCanvasOldBitmap = SelectObject(canvas->m_hCanvasDC, canvas->m_hCanvasBitmap);
  canvas->m_nWidth = width;
  canvas->m_nHeight = height;
  return canvas;
}

CAnimationCanvas::~CAnimationCanvas() {
  ReleaseSaveUnder();
  // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
  // first.
  if (m_hCanvasOldBitmap) SelectObject(m_hCanvasDC, m_hCanvasOldBitmap);
  if (m_hCanvasBitmap) DeleteObject(m_hCanvasBitmap);
  if (m_hCanvasDC) DeleteDC(m_hCanvasDC);
}

void CAnimationCanvas::Fill(const RECT& rect, HBRUSH brush) {
  std::lock_guard<std::mutex> hold(m_lock);
  FillRect(m_hCanvasDC, &rect, brush);
}

void CAnimationCanvas::FillSolid(const RECT& rect, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  if (!brush) return;
  // Fill takes the lock itself, and std::mutex is not recursive, so it must not be held here.
  Fill(rect, brush);
  DeleteObject(brush);
}

bool CAnimationCanvas::Render(IPicture* picture, const RECT& rect) {
  OLE_XSIZE_HIMETRIC himetricWidth = 0;
  OLE_YSIZE_HIMETRIC himetricHeight = 0;
  picture->get_Width(&himetricWidth);
  picture->get_Height(&himetricHeight);
  std::lock_guard<std::mutex> hold(m_lock);
  // The source rectangle runs from the bottom up: HIMETRIC grows upwards.
  return picture->Render(m_hCanvasDC, rect.left, rect.top, Width(rect), Height(rect), 0,
                         himetricHeight, himetricWidth, -himetricHeight, nullptr) == S_OK;
}

void CAnimationCanvas::SaveUnder(const RECT& rect) {
  std::lock_guard<std::mutex> hold(m_lock);
  ReleaseSaveUnder();
  m_hSavedDC = CreateCompatibleDC(m_hCanvasDC);
  // Made from the canvas context: a fresh memory context holds a monochrome bitmap, and one
  // compatible with that would lose the colours.
  m_hSavedBitmap = CreateCompatibleBitmap(m_hCanvasDC, Width(rect), Height(rect));
  if (!m_hSavedDC || !m_hSavedBitmap) {
    ReleaseSaveUnder();
    return;
  }
  m_hSavedOldBitmap = SelectObject(m_hSavedDC, m_hSavedBitmap);
  BitBlt(m_hSavedDC, 0, 0, Width(rect), Height(rect), m_hCanvasDC, rect.left, rect.top, SRCCOPY);
}

void CAnimationCanvas::RestoreSaveUnder(const RECT& rect) {
  std::lock_guard<std::mutex> hold(m_lock);
  // Set only once a save has succeeded, so after a failed or already restored save the canvas
  // stays as it is.
  if (!m_hSavedOldBitmap) return;
  BitBlt(m_hCanvasDC, rect.left, rect.top, Width(rect), Height(rect), m_hSavedDC, 0, 0, SRCCOPY);
  ReleaseSaveUnder();
}

void CAnimationCanvas::CopyTo(HDC hTargetDC) {
  std::lock_guard<std::mutex> hold(m_lock);
  BitBlt(hTargetDC, 0, 0, m_nWidth, m_nHeight, m_hCanvasDC, 0, 0, SRCCOPY);
}

// Takes no lock: SaveUnder and RestoreSaveUnder already hold it. Nulling the handles makes a
// repeated call do nothing.
void CAnimationCanvas::ReleaseSaveUnder() {
  if (m_hSavedOldBitmap) SelectObject(m_hSavedDC, m_hSavedOldBitmap);
  if (m_hSavedBitmap) DeleteObject(m_hSavedBitmap);
  if (m_hSavedDC) DeleteDC(m_hSavedDC);
  m_hSavedDC = nullptr;
  m_hSavedBitmap = nullptr;
  m_hSavedOldBitmap = nullptr;
}
