#include "background.h"

#include "logo.h"
#include "shapes.h"
#include "skin.h"

namespace {

constexpr char kProductName[] = "OrnakU盘启动盘制作工具";
constexpr char kVersionLabel[] = "V2.0";
constexpr char kListPromptText[] = "请选择U盘：";

// Logo, title and version label, left to right along the header band.
void draw_header(Image& image, const Font& font) {
  image.fill(skin::kHeaderBand, skin::header_band());
  draw_logo(image, 18, 12, 64, kLogoShaded);

  const CoverageMask title = font.render(kProductName, 34, Weight::kBold);
  const int title_left = 96, title_top = (skin::kHeaderBand.height - title.height) / 2;
  image.composite(title_left + 2, title_top + 2, title, solid({12, 70, 18, 150}));  // drop shadow
  image.composite(title_left, title_top, title, vertical_gradient(title_top, skin::kWhite, title_top + title.height, {226, 248, 214}));

  // The version label sits in a pale tag after the title, level with its top.
  const CoverageMask version = font.render(kVersionLabel, 13, Weight::kBold);
  const Rect tag{title_left + title.width + 10, title_top - 2, version.width + 12, version.height + 8};
  image.composite(tag.left, tag.top,
                  rasterise(rounded_rect(0, 0, tag.width, tag.height, tag.height / 2.0), tag.width, tag.height),
                  solid({250, 226, 92}));
  image.composite(tag.left + 6, tag.top + 4, version, solid({26, 100, 30}));
}

// The green frame around the white sheet, with a darker line along the
// picture's outer edges and around the sheet.
void draw_frame(Image& image) {
  image.fill({0, skin::kHeaderBand.bottom(), skin::kWidth, skin::kHeight - skin::kHeaderBand.bottom()},
             solid(skin::kFrameGreen));
  const Paint edge = solid(skin::kFrameEdge);
  image.fill({0, 0, 1, skin::kHeight}, edge);
  image.fill({skin::kWidth - 1, 0, 1, skin::kHeight}, edge);
  image.fill({0, skin::kHeight - 1, skin::kWidth, 1}, edge);
  const Rect sheet = skin::kWhiteSheet;
  image.outline({sheet.left - 1, sheet.top - 1, sheet.width + 2, sheet.height + 2}, edge);
}

void draw_lower_panel(Image& image, const Font& font) {
  const Rect panel = skin::kLowerPanel;
  image.fill(panel, skin::lower_panel());
  image.outline(panel, solid(skin::kPanelOutline));
  // The faint slots of the buttons: the panel's row colour a third of the
  // way towards its outline colour.
  const Paint row_colour = skin::lower_panel();
  for (const Rect& slot : skin::kButtonSlots)
    image.outline(slot, [&](int x, int y) { return mix(row_colour(x, y), skin::kPanelOutline, 1, 3); });
  draw_text_centred(image, font, kListPromptText, 15, Weight::kRegular, skin::kListPrompt, solid(skin::kLabelGreen));
}

}  // namespace

Image draw_background(const Font& font) {
  Image image(skin::kWidth, skin::kHeight, skin::kWhite);
  draw_header(image, font);
  draw_frame(image);
  image.fill(skin::kWhiteSheet, solid(skin::kWhite));
  image.outline(skin::kBrowserBox, solid(skin::kBrowserOutline));
  draw_lower_panel(image, font);
  return image;
}
