#!/usr/bin/env bash
# Benchmark: time from process start until the main dialog is visible,
# under Wine, against the bare main-dialog template shown by the same
# framework, alternating in one run; then where the time goes, phase by
# phase, measured on the program's probe build, with the executables' sizes.
# Usage: bench-startup.sh WIN32_BUILD_DIR
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$(realpath "$1")
winpath() { echo "Z:${1//\//\\}"; }
"$here/wine-test.sh" "$build/wine" "$build/bench/startup/startup_bench.exe" 21 \
  "$(winpath "$build/ui/OrnakUSB.exe")" "$(winpath "$build/bench/startup/minimal_dialog.exe")" \
  "$(winpath "$build/bench/startup/OrnakUSB_startup_probe.exe")" |
  tr -d '\r' | sed '1s/$/ (goal: ratio <= 1.3)/'
