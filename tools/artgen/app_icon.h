#pragma once

#include <vector>

#include "ico_writer.h"

// The application icon's images, in the order they are stored: 48, 32 and
// 16 pixels at 1, 4 and 8 bits, then 128, 48, 32 and 16 pixels at 32 bits.
std::vector<IconImage> draw_app_icon();
