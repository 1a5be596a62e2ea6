#pragma once
// The frames an animation should show, composed by the canvas rules from
// the pictures of its frames: a canvas in the menu colour at the start,
// frames drawn over what is there, disposal 2 clearing the frame to the
// fill colour, and the whole canvas cleared to the fill colour after the
// last frame.

#include <windows.h>
#include <ocidl.h>

#include <vector>

#include "pixel_image.h"

class ComposedAnimation {
 public:
  // The animation in the GIF stream `gif`, composed on a canvas that starts
  // in `menu` and is cleared to `fill`.
  ComposedAnimation(const std::vector<unsigned char>& gif, COLORREF menu, COLORREF fill);

  std::size_t FrameCount() const { return m_firstCycle.size(); }
  // The frame an image shows, counted from the first frame of the first
  // cycle: 0 to n-1 for the first cycle, n to 2n-1 for any later one; -1
  // for an image that is no frame.
  int PositionOf(const PixelImage& image) const;

  const PixelImage& FirstCycle(std::size_t frame) const { return m_firstCycle[frame]; }
  const PixelImage& LaterCycle(std::size_t frame) const { return m_laterCycles[frame]; }
  // Whether any frame shows this colour.
  bool Shows(COLORREF colour) const;

 private:
  std::vector<PixelImage> m_firstCycle;   // built on the menu colour
  std::vector<PixelImage> m_laterCycles;  // built on the fill colour
};
