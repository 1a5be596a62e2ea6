#!/usr/bin/env bash
# Writes the figures that the build knows into the documents that quote
# them, between the markers <!--figure:NAME--> and <!--/figure-->, so that
# they are the current build's and not a copy someone forgot. Refuses a
# build that carries a release's own payloads: the documents describe a
# plain build.
# Usage: update-figures.sh WIN32_BUILD_DIR SHIPPED.exe
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1 shipped=$2

if grep -Eq '^(FBINST_EXE|BOOT_ARCHIVE):FILEPATH=.+' "$build/CMakeCache.txt"; then
  echo "update-figures: $build carries its own payloads; the documents quote a plain build's" >&2
  exit 1
fi

bytes() { stat -c %s "$1" | sed ':a; s/\B[0-9]\{3\}\>/,&/; ta'; }

# set_figure NAME VALUE FILE...
set_figure() {
  local name=$1 value=$2 file; shift 2
  for file in "$@"; do
    grep -q "<!--figure:$name-->" "$file" || { echo "update-figures: no $name in $file" >&2; exit 1; }
    sed -i "s|<!--figure:$name-->[^<]*<!--/figure-->|<!--figure:$name-->$value<!--/figure-->|g" "$file"
  done
}

set_figure shipped-exe-bytes "$(bytes "$shipped")" "$root/README.md"
set_figure archive-bytes "$(bytes "$build/payloads/boot-archive.fba")" "$root/docs/payloads.md"
echo "figures: $(basename "$shipped") $(bytes "$shipped") bytes, default archive $(bytes "$build/payloads/boot-archive.fba") bytes"
