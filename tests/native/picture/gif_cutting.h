#pragma once
#include <cstdint>
#include <vector>

#include "gif_builder.h"
#include "gif_stream_view.h"

// Runs the splitter over a whole stream, as a load does: counts, then cuts
// every frame, keeping each frame stream.
struct CutFrame {
  GifFrame frame;
  gif_builder::Bytes stream;
};

struct SplitResult {
  GifRecognition recognition = GifRecognition::NotGif;
  std::uint32_t counted = 0;
  std::vector<CutFrame> frames;
};

SplitResult Split(const gif_builder::Bytes& bytes);
