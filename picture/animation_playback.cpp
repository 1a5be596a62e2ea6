#include "animation_playback.h"

#include <utility>

namespace {

constexpr std::int32_t kRestoreBackground = 2;
constexpr std::int32_t kRestorePrevious = 3;

RECT FrameRect(const GifFrame& frame) {
  return {frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
}

}  // namespace

CAnimationPlayback::CAnimationPlayback(HWND hWindow, std::shared_ptr<CAnimationCanvas> canvas,
                                       const std::vector<GifFrame>& frames, COLORREF crFill,
                                       std::uint32_t nFrameIndex)
    : m_hWindow(hWindow),
      m_pCanvas(std::move(canvas)),
      m_frames(frames),
      m_crFill(crFill),
      m_nFrameIndex(nFrameIndex),
      m_hStopEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  for (GifFrame& frame : m_frames) frame.picture->AddRef();
}

CAnimationPlayback::~CAnimationPlayback() {
  for (GifFrame& frame : m_frames) frame.picture->Release();
  if (m_hStopEvent) CloseHandle(m_hStopEvent);
}

void CAnimationPlayback::RequestStop() {
  m_bStopRequested = true;
  SetEvent(m_hStopEvent);
}

// Delays 0 to 4 hundredths are 100 ms, as in common GIF viewers, since such
// animations were made for viewers that would not go faster. A frame
// without a graphic control extension (delay -1) is given the same 100 ms,
// instead of an unsigned reading of -1 that would hold it for 49.7 days.
DWORD CAnimationPlayback::FrameWaitMs(std::int32_t delay) {
  return delay < 5 ? 100 : static_cast<DWORD>(delay) * 10;
}

// The canvas is never cleared between frames: frames with disposal 0 or 1
// build on what is there.
void CAnimationPlayback::RunAnimationLoop() {
  DisposeOf(m_frames[m_nFrameIndex]);
  while (!m_bStopRequested) {
    const GifFrame& frame = m_frames[m_nFrameIndex];
    const RECT rect = FrameRect(frame);
    if (frame.disposal == kRestorePrevious) m_pCanvas->SaveUnder(rect);
    if (m_pCanvas->Render(frame.picture, rect)) InvalidateRect(m_hWindow, nullptr, FALSE);
    if (m_bStopRequested) break;
    WaitForSingleObject(m_hStopEvent, FrameWaitMs(frame.delay));
    if (m_bStopRequested) break;
    DisposeOf(frame);
    if (++m_nFrameIndex == m_frames.size()) {
      // The next frame's drawing asks for the repaint.
      m_nFrameIndex = 0;
      m_pCanvas->FillSolid(m_pCanvas->Bounds(), m_crFill);
    }
  }
}

// Disposal 2 clears to the fill colour, never to the GIF's background
// colour; 3 puts back what the frame covered. The others leave the frame
// under the next one.
void CAnimationPlayback::DisposeOf(const GifFrame& frame) {
  if (frame.disposal == kRestoreBackground)
    m_pCanvas->FillSolid(FrameRect(frame), m_crFill);
  else if (frame.disposal == kRestorePrevious)
    m_pCanvas->RestoreSaveUnder(FrameRect(frame));
}
