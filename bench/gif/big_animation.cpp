/*
 * Encodes a looping animation of random pixels in memory and returns its bytes. giflib hands its
 * output piece by piece to AppendToVector, which finds the vector through the encoder's user data.
 * The calls must keep the order of the GIF format: screen and colour table, loop extension, then
 * control block, image descriptor and rows for each frame. Check turns a failed call into an
 * exception.
 */
#include "big_animation.h"

#include <gif_lib.h>

#include <random>
#include <stdexcept>

namespace {

constexpr int kSide = 64;

// giflib takes any return value other than length as a failed write.
int AppendToVector(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<std::vector<unsigned char>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + length);
  return length;
}

void Check(int giflibResult) {
  if (giflibResult != GIF_OK) throw std::runtime_error("giflib could not encode the animation");
}

}  // namespace

std::vector<unsigned char> MakeBigAnimation(int frames) {
  std::vector<unsigned char> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendToVector, &error);
  if (!gif) throw std::runtime_error("giflib could not start an encoder");
  EGifSetGifVersion(gif, true);

  GifColorType colours[256];
  // The cast wraps the third channel modulo 256: entry 40 gives 280, stored as 24.
  for (int i = 0; i < 256; ++i) {
    colours[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i),
                  static_cast<GifByteType>(i * 7)};
  }
  ColorMapObject* table = GifMakeMapObject(256, colours);
  Check(EGifPutScreenDesc(gif, kSide, kSide, 8, 0, table));
  // The encoder keeps its own copy of the table, so this one can go.
  GifFreeMapObject(table);

  // Sub-block number 1, then a 16-bit loop count, low byte first; 0 means forever.
  const GifByteType looping[] = {1, 0, 0};
  Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE));
  Check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"));
  Check(EGifPutExtensionBlock(gif, 3, looping));
  Check(EGifPutExtensionTrailer(gif));

  // The fixed seed makes the pixels the same in every run, so timings compare equal input.
  std::mt19937 noise(145);
  GifPixelType row[kSide];
  const GifByteType control[] = {0x04, 7, 0, 0};  // disposal 1, delay 7
  for (int frame = 0; frame < frames; ++frame) {
    Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control));
    Check(EGifPutImageDesc(gif, 0, 0, kSide, kSide, false, nullptr));
    for (int y = 0; y < kSide; ++y) {
      for (GifPixelType& pixel : row) pixel = static_cast<GifPixelType>(noise());
      Check(EGifPutLine(gif, row, kSide));
    }
  }
  // Closing writes the trailer byte and frees the encoder, so out is complete only after this.
  Check(EGifCloseFile(gif, &error));
  return out;
}
