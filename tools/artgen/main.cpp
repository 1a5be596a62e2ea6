// Draws the program's artwork and writes it into a directory:
//   artgen FONT_FILE OUTPUT_DIR
// The output depends only on the font file, so a run reproduces the
// committed files byte for byte.
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_icon.h"
#include "background.h"
#include "bmp_writer.h"
#include "busy_animation.h"
#include "button_faces.h"
#include "font.h"
#include "gif_writer.h"
#include "ico_writer.h"

namespace {

constexpr std::size_t kBackgroundResourceSize = 1'375'800;

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FONT_FILE OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    const Font font(argv[1]);
    const std::string dir = std::string(argv[2]) + "/";
    write_file(dir + "background.bmp", encode_bmp24(draw_background(font), kBackgroundResourceSize));
    for (const ButtonFace& face : draw_button_faces(font))
      write_file(dir + face.name + ".bmp", encode_bmp24(face.picture, face.resource_size));
    write_file(dir + "app.ico", encode_ico(draw_app_icon()));
    write_file(dir + "busy.gif", encode_gif(draw_busy_animation()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
