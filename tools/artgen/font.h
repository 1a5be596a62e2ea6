#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "image.h"

// Bold is synthesised by widening the outlines, as the font has one weight.
enum class Weight { kRegular, kBold };

// One face of a TrueType font file, rasterised through FreeType.
class Font {
 public:
  // Throws std::runtime_error when the file or the face cannot be opened.
  explicit Font(const std::string& path, int face_index = 0);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The UTF-8 text laid out on one line at `pixel_size` pixels per em,
  // cropped to its ink, so that callers place and centre what is visible.
  CoverageMask render(std::string_view utf8, int pixel_size, Weight weight) const;

 private:
  struct Library;
  std::unique_ptr<Library> library_;
};

// Centres the ink of `text` on the centre of `box` and paints it there.
void draw_text_centred(Image& image, const Font& font, std::string_view text, int pixel_size, Weight weight,
                       const Rect& box, const Paint& paint);
