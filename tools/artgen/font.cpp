/*
 * Turns a line of UTF-8 text into a coverage mask through FreeType. The text is decoded to code
 * points, the glyphs are rendered one by one along a moving pen and copied, and then their common
 * ink box is measured and the copies are merged into a mask of that size. Rendering changes the
 * size and the glyph slot of the one face a Font holds, although render() is const, so calls on
 * the same Font must not overlap in time.
 */
#include "font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

// The face goes before the library that owns it. Either pointer can still be null here, since this
// also runs when the Font constructor throws half-way.
struct Font::Library {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Library() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

// The lead byte tells the sequence's length, and each later byte adds six bits. E5 90 AF has
// length 3: the lead gives 5, then 0x150, then U+542F. A sequence cut off by the end of the text
// throws.
std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + length > text.size()) throw std::runtime_error("truncated UTF-8 text");
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(code);
    i += length;
  }
  return out;
}

// A rendered glyph copied out of FreeType's slot, positioned on the line.
struct PlacedGlyph {
  // Pixels relative to the line's origin, with y growing downwards from the baseline, so top is
  // negative for ink above it.
  int left, top, width, height;
  std::vector<uint8_t> coverage;
};

}  // namespace

Font::Font(const std::string& path, int face_index) : library_(std::make_unique<Library>()) {
  if (FT_Init_FreeType(&library_->library) != 0) throw std::runtime_error("FreeType does not start");
  if (FT_New_Face(library_->library, path.c_str(), face_index, &library_->face) != 0)
    throw std::runtime_error("cannot open font " + path);
}

// Defined here because the unique_ptr needs the complete Library type to delete it.
Font::~Font() = default;

CoverageMask Font::render(std::string_view utf8, int pixel_size, Weight weight) const {
  FT_Face face = library_->face;
  if (FT_Set_Pixel_Sizes(face, 0, pixel_size) != 0) throw std::runtime_error("font size refused");

  std::vector<PlacedGlyph> glyphs;
  FT_Pos pen = 0;  // 26.6 fixed point along the baseline
  for (char32_t code : decode_utf8(utf8)) {
    const FT_UInt glyph_index = FT_Get_Char_Index(face, code);
    if (glyph_index == 0) throw std::runtime_error("font lacks a character of the text");
    if (FT_Load_Glyph(face, glyph_index, FT_LOAD_TARGET_LIGHT) != 0) throw std::runtime_error("glyph does not load");
    // Works on the outline and so must come before rendering; it also widens the advance added to
    // the pen below.
    if (weight == Weight::kBold) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0) throw std::runtime_error("glyph does not render");
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // Adding 32 rounds the pen to the nearest whole pixel: 100 is 1.56 pixels, and 132 >> 6 gives
    // 2. The pen itself stays unrounded, so errors do not add up along the line.
    PlacedGlyph glyph{static_cast<int>((pen + 32) >> 6) + face->glyph->bitmap_left, -face->glyph->bitmap_top,
                      static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), {}};
    for (int y = 0; y < glyph.height; ++y) {
      const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
      // Rows are copied by width because the pitch may be larger; the copy is needed because the
      // next glyph loaded reuses the slot.
      glyph.coverage.insert(glyph.coverage.end(), row, row + glyph.width);
    }
    glyphs.push_back(std::move(glyph));
    pen += face->glyph->advance.x;
  }

  // Ink box over every covered pixel of every glyph.
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const PlacedGlyph& g : glyphs)
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        if (g.coverage[static_cast<size_t>(y) * g.width + x] != 0) {
          left = std::min(left, g.left + x), right = std::max(right, g.left + x + 1);
          top = std::min(top, g.top + y), bottom = std::max(bottom, g.top + y + 1);
        }
  // Empty text or text of blanks alone leaves the box at its starting values and yields an empty
  // mask.
  if (left > right) return {};

  CoverageMask mask{right - left, bottom - top, {}};
  mask.values.assign(static_cast<size_t>(mask.width) * mask.height, 0);
  for (const PlacedGlyph& g : glyphs)
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        const uint8_t c = g.coverage[static_cast<size_t>(y) * g.width + x];
        if (c == 0) continue;
        uint8_t& out = mask.values[static_cast<size_t>(g.top + y - top) * mask.width + (g.left + x - left)];
        out = std::max(out, c);  // overlapping neighbours keep the stronger ink
      }
  return mask;
}

void draw_text_centred(Image& image, const Font& font, std::string_view text, int pixel_size, Weight weight,
                       const Rect& box, const Paint& paint) {
  const CoverageMask ink = font.render(text, pixel_size, weight);
  // An odd remainder goes to the right and bottom: ink 30 wide in a box of 101 has 35 pixels
  // before it and 36 after.
  image.composite(box.left + (box.width - ink.width) / 2, box.top + (box.height - ink.height) / 2, ink, paint);
}
