/*
 * Works out the expected images by drawing an animation's frames on a memory bitmap and reading
 * the pixels back after each one. BuildPictures supplies the frames, and two passes run over the
 * same canvas: the first starts on the menu colour, the second on the fill colour left by the
 * first. The lookups then compare against these stored images, so no GDI object or picture is
 * kept.
 */
#include "composed_animation.h"

#include <algorithm>
#include <stdexcept>

#include "test_picture.h"

namespace {

void FillWith(HDC dc, const RECT& rect, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Draw(HDC dc, const GifFrame& frame) {
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  frame.picture->get_Width(&width);
  frame.picture->get_Height(&height);
  // A picture's own coordinates run upwards from the bottom, so the source starts at its full
  // height and extends by a negative height. Otherwise the frame would be drawn upside down.
  frame.picture->Render(dc, frame.left, frame.top, frame.width, frame.height, 0, height, width,
                        -height, nullptr);
}

}  // namespace

ComposedAnimation::ComposedAnimation(const std::vector<unsigned char>& gif, COLORREF menu,
                                     COLORREF fill) {
  MovableBlock block(gif);
  TestPicture pictures;
  if (!pictures.BuildPictures(block.Handle(), block.Size()))
    throw std::runtime_error("the animation cannot be loaded");
  const std::vector<GifFrame>& frames = pictures.m_frames;
  const int width = pictures.m_nCanvasWidth;
  const int height = pictures.m_nCanvasHeight;
  const HDC screen = GetDC(nullptr);
  const HDC canvas = CreateCompatibleDC(screen);
  // Made from the screen's context, because a new memory context holds a monochrome bitmap and
  // would give a monochrome canvas.
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ previous = SelectObject(canvas, bitmap);
  const RECT whole{0, 0, width, height};
  FillWith(canvas, whole, menu);
  for (std::vector<PixelImage>* cycle : {&m_firstCycle, &m_laterCycles}) {
    for (const GifFrame& frame : frames) {
      if (frame.disposal == 3) throw std::logic_error("composing disposal 3 is not needed here");
      Draw(canvas, frame);
      // Read before the disposal, which belongs to the moment after the frame has been shown.
      cycle->push_back(ReadPixels(canvas, width, height));
      if (frame.disposal == 2)
        FillWith(canvas, {frame.left, frame.top, frame.left + frame.width, frame.top + frame.height},
                 fill);
    }
    FillWith(canvas, whole, fill);
  }
  // A bitmap must be out of its context before it is deleted.
  SelectObject(canvas, previous);
  DeleteObject(bitmap);
  DeleteDC(canvas);
  ReleaseDC(nullptr, screen);
}

// The first cycle is searched first, so an image found in both gets the lower number. With 20
// frames, an image found only at index 3 of the later cycle gives 23.
int ComposedAnimation::PositionOf(const PixelImage& image) const {
  for (std::size_t i = 0; i < m_firstCycle.size(); ++i)
    if (image == m_firstCycle[i]) return static_cast<int>(i);
  for (std::size_t i = 0; i < m_laterCycles.size(); ++i)
    if (image == m_laterCycles[i]) return static_cast<int>(m_firstCycle.size() + i);
  return -1;
}

bool ComposedAnimation::Shows(COLORREF colour) const {
  for (const std::vector<PixelImage>* cycle : {&m_firstCycle, &m_laterCycles})
    for (const PixelImage& image : *cycle)
      if (std::find(image.pixels.begin(), image.pixels.end(), colour) != image.pixels.end())
        return true;
  return false;
}
