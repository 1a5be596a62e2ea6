#!/usr/bin/env bash
# Benchmark: a full repaint of the main dialog under Wine, against a BitBlt
# of its 789 x 577 pixels from a memory device context holding the picture,
# in one run.
# Usage: bench-repaint.sh WIN32_BUILD_DIR
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$(realpath "$1")
"$here/wine-test.sh" "$build/wine" "$build/bench/repaint/repaint_bench.exe" 450 |
  tr -d '\r' | sed '$s/$/ (goal: ratio <= 2)/'
