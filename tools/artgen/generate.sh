#!/usr/bin/env bash
# Builds the artwork generator and redraws res/art from the WenQuanYi Micro
# Hei font (Debian package fonts-wqy-microhei; FreeType from libfreetype-dev).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
font="${ARTGEN_FONT:-/usr/share/fonts/truetype/wqy/wqy-microhei.ttc}"

build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT

g++ -std=c++17 -O2 -Wall -Wextra -Werror $(pkg-config --cflags freetype2) \
  "$here"/*.cpp $(pkg-config --libs freetype2) -o "$build/artgen"

mkdir -p "$repo/res/art"
"$build/artgen" "$font" "$repo/res/art"
