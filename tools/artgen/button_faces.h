#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "font.h"
#include "image.h"

// One bitmap of a button: its file name stem, picture and the size its
// bitmap resource must have.
struct ButtonFace {
  std::string name;
  Image picture;
  std::size_t resource_size;
};

// The normal and pressed faces of the six bitmap buttons.
std::vector<ButtonFace> draw_button_faces(const Font& font);
