#pragma once
#include <windows.h>

#include "gif_builder.h"
#include "movable_block.h"
#include "picture_ex.h"
#include "pixel_image.h"

// The control with what a test looks at in the open.
class TestPicture : public CPictureEx {
 public:
  using CPictureEx::m_bParsedAsGif;
  using CPictureEx::m_crFill;
  using CPictureEx::m_frames;
  using CPictureEx::m_nCanvasHeight;
  using CPictureEx::m_nCanvasWidth;
  using CPictureEx::m_nFrameIndex;
  using CPictureEx::m_pCanvas;
  using CPictureEx::m_pStillPicture;

  bool Load(const gif_builder::Bytes& bytes) {
    MovableBlock block(bytes);
    return LoadFromMemory(block.Handle(), block.Size());
  }
  // What the canvas holds now; empty when there is none.
  PixelImage Canvas() const {
    if (!m_pCanvas) return {};
    return DrawnImage(m_nCanvasWidth, m_nCanvasHeight, [this](HDC dc) { m_pCanvas->CopyTo(dc); });
  }
};
