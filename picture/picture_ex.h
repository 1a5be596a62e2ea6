#pragma once
#include <windows.h>
#include <ocidl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "animation_canvas.h"
#include "animation_playback.h"
#include "frame/message_map.h"
#include "frame/wnd.h"
#include "gif_frame.h"

class GifStreamView;

// The animated picture control, a static control of a dialog: shows a
// picture, and plays it frame by frame on a thread of its own when it is an
// animated GIF. A load turns the picture's bytes into either one still
// picture or a list of frame pictures, each decoded once, and prepares a
// canvas of the picture's size; the thread draws frames into the canvas and
// the paint handler copies it to the window.
class CPictureEx : public CStatic {
 public:
  CPictureEx() = default;
  ~CPictureEx() override;

  CPictureEx(const CPictureEx&) = delete;
  CPictureEx& operator=(const CPictureEx&) = delete;

  // Loads the busy animation of the executable's resources. False, and the
  // control keeps what it had, when the resource cannot be read.
  bool LoadGifResource();
  // Releases what is held and loads the `nLength` bytes in `hMemory`; true
  // when something can be shown. The block stays the caller's.
  bool LoadFromMemory(HGLOBAL hMemory, DWORD nLength);

  // Makes the pictures of the `nLength` bytes in `hMemory`: the still
  // picture of a non-GIF or of a one-frame GIF, or the frames of an
  // animated GIF, and the canvas size. True when something can be shown.
  // Expects nothing to be held; the block is locked only during the call
  // and stays the caller's.
  bool BuildPictures(HGLOBAL hMemory, DWORD nLength);
  // Sizes the control to width x height, keeping its position, and makes a
  // canvas of that size in the screen's format, filled with the menu
  // colour. False when no canvas can be made.
  bool PrepareCanvas(int width, int height);

  // With two or more frames, starts the animation thread and returns false;
  // otherwise draws the still picture once and returns whether it was
  // drawn. Expects no thread to be running.
  bool StartPlayback();
  // Stops the animation thread, waiting for it at most 5 s. The canvas keeps
  // the frame last drawn.
  void StopPlayback();
  // Stops playback and gives up the pictures and the canvas.
  void ReleasePicture();

 protected:
  bool m_bParsedAsGif = false;
  int m_nCanvasWidth = 0;   // pixels; for a GIF the logical screen
  int m_nCanvasHeight = 0;
  IPicture* m_pStillPicture = nullptr;  // owned reference
  std::vector<GifFrame> m_frames;       // in stream order
  COLORREF m_crFill = kNoFill;          // the button-face colour once a canvas exists
  std::uint32_t m_nFrameIndex = 0;      // the frame shown or about to be drawn
  std::shared_ptr<CAnimationCanvas> m_pCanvas;  // null: nothing to show

 private:
  static constexpr COLORREF kNoFill = RGB(255, 255, 255);
  static constexpr DWORD kStopWaitMs = 5000;

  bool LoadStillPictureSizedByExtent(HGLOBAL hMemory, DWORD nLength);
  void CutFramePictures(GifStreamView& stream, std::uint32_t frameCount);
  void StartAnimationThread();
  static unsigned __stdcall PlaybackThreadEntry(void* playback);

  void OnPaint();
  void OnDestroy();

  HANDLE m_hPlaybackThread = nullptr;             // while a thread may run
  std::shared_ptr<CAnimationPlayback> m_pPlayback;  // the thread's, while it runs

  DECLARE_MESSAGE_MAP()
};
