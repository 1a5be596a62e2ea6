#pragma once

#include "font.h"
#include "image.h"

// The main window's background picture, skin::kWidth x skin::kHeight.
Image draw_background(const Font& font);
