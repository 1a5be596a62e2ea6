#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "animation_canvas.h"
#include "gif_frame.h"

// One playback of an animated GIF: what its thread draws with and the
// signals that stop it.
//
// The thread holds everything it uses itself: the canvas is shared with
// the control, and the frames are a copy with picture references of their
// own. A thread that has not ended by the time the control gives up
// waiting for it therefore never touches what the control releases
// afterwards; it finishes on its own things and lets go of them.
class CAnimationPlayback {
 public:
  // Plays two or more `frames` on `canvas`, repainting `hWindow` after
  // each; `crFill` clears frame rectangles and the whole canvas. The frame
  // at `nFrameIndex` is disposed of first, then drawn.
  CAnimationPlayback(HWND hWindow, std::shared_ptr<CAnimationCanvas> canvas,
                     const std::vector<GifFrame>& frames, COLORREF crFill,
                     std::uint32_t nFrameIndex);
  ~CAnimationPlayback();

  CAnimationPlayback(const CAnimationPlayback&) = delete;
  CAnimationPlayback& operator=(const CAnimationPlayback&) = delete;

  // False when the stop event cannot be made: such a playback cannot run.
  bool CanRun() const { return m_hStopEvent != nullptr; }

  // Plays the frames over and over until a stop is requested; leaves with
  // the frame last drawn on the canvas, its disposal not applied.
  void RunAnimationLoop();

  // From the user-interface thread. The request is never withdrawn: each
  // playback has its own signals, and a new playback gets new ones.
  void RequestStop();

  // The frame last drawn; read once the thread has ended.
  std::uint32_t FrameIndex() const { return m_nFrameIndex; }

  // How long a frame stays before the next one, in milliseconds.
  static DWORD FrameWaitMs(std::int32_t delay);

 private:
  void DisposeOf(const GifFrame& frame);

  HWND m_hWindow;
  std::shared_ptr<CAnimationCanvas> m_pCanvas;
  std::vector<GifFrame> m_frames;  // each picture one reference of our own
  COLORREF m_crFill;
  std::uint32_t m_nFrameIndex;
  std::atomic<bool> m_bStopRequested{false};
  HANDLE m_hStopEvent;  // manual reset: once set, every later wait returns at once
};
