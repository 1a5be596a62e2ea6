#pragma once

#include "image.h"

// Geometry and colours that the background and the button faces share. All
// positions are pixels of the main window's client area at its design
// layout, which the background shows 1:1 from its top-left corner.
namespace skin {

constexpr int kWidth = 790, kHeight = 580;

constexpr Rect kHeaderBand{0, 0, 790, 89};
constexpr Rect kWhiteSheet{10, 89, 770, 463};
constexpr Rect kBrowserBox{20, 99, 750, 325};
constexpr Rect kLowerPanel{20, 434, 750, 108};
constexpr Rect kListPrompt{136, 448, 88, 24};

// Where the bitmap buttons lie.
constexpr Rect kStartButton{224, 479, 130, 26};
constexpr Rect kRestoreButton{383, 479, 93, 26};
constexpr Rect kExitButton{506, 479, 93, 26};
constexpr Rect kRefreshButton{529, 450, 72, 21};
constexpr Rect kMinimizeButton{730, 0, 30, 23};
constexpr Rect kCloseButton{758, 0, 30, 23};

// The faint slot of a main button: a 1-pixel frame around the button's
// rectangle with one pixel of panel between, so it shows around the face.
constexpr int kSlotMargin = 2;
constexpr Rect slot_around(const Rect& button) {
  return {button.left - kSlotMargin, button.top - kSlotMargin, button.width + 2 * kSlotMargin,
          button.height + 2 * kSlotMargin};
}
constexpr Rect kButtonSlots[] = {slot_around(kStartButton), slot_around(kRestoreButton),
                                 slot_around(kExitButton)};

constexpr Rgba kWhite{255, 255, 255};
// Text colour of the window's transparent labels; the painted prompt matches it.
constexpr Rgba kLabelGreen{31, 123, 19};
constexpr Rgba kFrameGreen{38, 140, 46};
constexpr Rgba kFrameEdge{22, 96, 28};
constexpr Rgba kBrowserOutline{44, 122, 40};
constexpr Rgba kPanelOutline{168, 216, 156};
constexpr Rgba kPanelTop{216, 242, 207};  // at kPanelGradientTop
constexpr int kPanelGradientTop = 436, kPanelGradientBottom = 540;

// The header band's colour by row, lighter at the top.
Paint header_band();
// The lower panel's colour by row: pale green fading to white.
Paint lower_panel();

}  // namespace skin
