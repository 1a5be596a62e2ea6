#pragma once
#include <vector>

// A large animated GIF for the benchmarks, written by giflib's encoder:
// GIF89a, a 256-colour global table, the looping extension, then `frames`
// frames of 64 x 64 pixels of noise (which LZW cannot shrink), each behind a
// graphic control extension. About 5.8 KB a frame.
std::vector<unsigned char> MakeBigAnimation(int frames);
