#include "button_faces.h"

#include "shapes.h"
#include "skin.h"

namespace {

// A button is drawn onto a bitmap that may be larger than the button's
// design size; the design rectangle sits at the bitmap's top-left, since
// the button shows that part. Pressed faces are darker, and their caption
// or sign sits one pixel lower.
struct CaptionedButton {
  const char* name;
  const char* caption;
  int caption_pixels;
  Rect design;  // in the window's client area
  int bitmap_width, bitmap_height;
  // As the program's resources fix it; for some faces two bytes more than
  // the pixel rows need, which the bitmap writer pads.
  std::size_t resource_size;
};

constexpr CaptionedButton kCaptionedButtons[] = {
    {"btn_start", "一键制成USB启动盘", 13, skin::kStartButton, 131, 28, 11'128},
    {"btn_restore", "归还U盘空间", 14, skin::kRestoreButton, 94, 28, 7'992},
    {"btn_exit", "退出", 14, skin::kExitButton, 94, 28, 7'994},
    {"btn_refresh", "刷新", 13, skin::kRefreshButton, 72, 21, 4'578},
};

// The title buttons show the left 30 columns of faces drawn wider than that.
constexpr int kTitleFaceHeight = 23;
constexpr int kMinimizeFaceWidth = 38, kCloseFaceWidth = 49;
constexpr std::size_t kMinimizeResourceSize = 2'710, kCloseResourceSize = 3'446;

enum class Face { kNormal, kPressed };

const char* suffix(Face face) { return face == Face::kNormal ? "_normal" : "_pressed"; }

// `paint` as seen from a bitmap whose top-left lies at (left, top) of the window.
Paint shifted(Paint paint, int left, int top) {
  return [=](int x, int y) { return paint(x + left, y + top); };
}

Image draw_captioned(const CaptionedButton& button, Face face, const Font& font) {
  const bool pressed = face == Face::kPressed;
  const Rect& design = button.design;
  // Around the rounded corners and beyond the design size the face shows
  // the panel behind the button.
  Image image(button.bitmap_width, button.bitmap_height);
  image.fill({0, 0, image.width(), image.height()}, shifted(skin::lower_panel(), design.left, design.top));

  const double w = design.width, h = design.height;
  image.composite(0, 0, rasterise(rounded_rect(0, 0, w, h, 4), design.width, design.height),
                  solid(pressed ? Rgba{18, 82, 22} : Rgba{26, 106, 32}));
  const Paint body = pressed ? vertical_gradient(1, {46, 138, 44}, design.height - 2, {34, 112, 34})
                             : vertical_gradient(1, {104, 200, 88}, design.height - 2, {40, 140, 44});
  image.composite(0, 0, rasterise(rounded_rect(1, 1, w - 1, h - 1, 3), design.width, design.height), body);
  if (!pressed) image.fill({3, 1, design.width - 6, 1}, solid({150, 222, 132}));  // top light

  const int drop = pressed ? 1 : 0;
  const CoverageMask ink = font.render(button.caption, button.caption_pixels, Weight::kBold);
  const int left = (design.width - ink.width) / 2, top = (design.height - ink.height) / 2 + drop;
  image.composite(left, top + 1, ink, solid({10, 60, 14, 130}));  // shadow under the letters
  image.composite(left, top, ink, solid(skin::kWhite));
  return image;
}

// Minimise: a white bar on the header's green, flat like the band it sits on.
Image draw_minimize(Face face) {
  const bool pressed = face == Face::kPressed;
  Image image(kMinimizeFaceWidth, kTitleFaceHeight);
  const Paint band = shifted(skin::header_band(), skin::kMinimizeButton.left, skin::kMinimizeButton.top);
  image.fill({0, 0, image.width(), image.height()},
             pressed ? Paint([=](int x, int y) { return mix(band(x, y), {0, 60, 10}, 1, 3); }) : band);
  image.fill({12, 14 + (pressed ? 1 : 0), 14, 2}, solid(skin::kWhite));
  return image;
}

// Close: a white cross on orange, centred in the columns the button shows.
Image draw_close(Face face) {
  const bool pressed = face == Face::kPressed;
  Image image(kCloseFaceWidth, kTitleFaceHeight, pressed ? Rgba{200, 78, 22} : Rgba{240, 110, 36});
  const double half_span = 5.3;
  const double cx = skin::kCloseButton.width / 2.0, cy = skin::kCloseButton.height / 2.0 + (pressed ? 1 : 0);
  const Region cross = unite(stroke(cx - half_span, cy - half_span, cx + half_span, cy + half_span, 2),
                             stroke(cx + half_span, cy - half_span, cx - half_span, cy + half_span, 2));
  image.composite(0, 0, rasterise(cross, image.width(), image.height()), solid(skin::kWhite));
  return image;
}

}  // namespace

std::vector<ButtonFace> draw_button_faces(const Font& font) {
  std::vector<ButtonFace> faces;
  for (Face face : {Face::kNormal, Face::kPressed}) {
    for (const CaptionedButton& button : kCaptionedButtons)
      faces.push_back({std::string(button.name) + suffix(face), draw_captioned(button, face, font), button.resource_size});
    faces.push_back({std::string("btn_minimize") + suffix(face), draw_minimize(face), kMinimizeResourceSize});
    faces.push_back({std::string("btn_close") + suffix(face), draw_close(face), kCloseResourceSize});
  }
  return faces;
}
