#!/usr/bin/env bash
# Benchmark: how fast the main window answers during a make, against the
# same window idle, under Wine, in one run of the program.
# Usage: bench-responsiveness.sh WIN32_BUILD_DIR
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$(realpath "$1")
"$here/wine-test.sh" "$build/wine" "$build/bench/responsiveness/responsiveness_bench.exe" \
  "Z:$(echo "$build/ui/OrnakUSB.exe" | tr / '\\')" | tr -d '\r' | iconv -f GBK -t UTF-8
