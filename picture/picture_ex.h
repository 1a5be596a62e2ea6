#pragma once
#include <windows.h>
#include <ocidl.h>

#include <cstdint>
#include <vector>

#include "gif_frame.h"

class GifStreamView;

// The animated picture control: shows a picture, and plays it frame by
// frame when it is an animated GIF. A load turns the picture's bytes into
// either one still picture or a list of frame pictures, each decoded once,
// and the size at which to show them.
class CPictureEx {
 public:
  CPictureEx() = default;
  ~CPictureEx();

  CPictureEx(const CPictureEx&) = delete;
  CPictureEx& operator=(const CPictureEx&) = delete;

  // Makes the pictures of the `nLength` bytes in `hMemory`: the still
  // picture of a non-GIF or of a one-frame GIF, or the frames of an
  // animated GIF, and the canvas size. True when something can be shown.
  // Expects nothing to be held; the block is locked only during the call
  // and stays the caller's.
  bool BuildPictures(HGLOBAL hMemory, DWORD nLength);

  // Gives up the still picture and every frame.
  void ReleasePicture();

 protected:
  bool m_bParsedAsGif = false;
  int m_nCanvasWidth = 0;   // pixels; for a GIF the logical screen
  int m_nCanvasHeight = 0;
  IPicture* m_pStillPicture = nullptr;  // owned reference
  std::vector<GifFrame> m_frames;       // in stream order

 private:
  bool LoadStillPictureSizedByExtent(HGLOBAL hMemory, DWORD nLength);
  void CutFramePictures(GifStreamView& stream, std::uint32_t frameCount);
};
