#!/usr/bin/env bash
# Benchmark: time from process start until the main dialog is visible,
# under Wine, against the bare main-dialog template shown by the same
# framework, alternating in one run.
# Usage: bench-startup.sh WIN32_BUILD_DIR
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$(realpath "$1")
winpath() { echo "Z:${1//\//\\}"; }
"$here/wine-test.sh" "$build/wine" "$build/bench/startup/startup_bench.exe" 9 \
  "$(winpath "$build/ui/OrnakUSB.exe")" "$(winpath "$build/bench/startup/minimal_dialog.exe")" |
  tr -d '\r' | sed 's/$/ (goal: ratio <= 1.3)/'
