#pragma once

#include "gif_writer.h"

// The busy animation: a trough with eight small pale-green squares over
// which a larger, darker square travels from left to right.
GifAnimation draw_busy_animation();
