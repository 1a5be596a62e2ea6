#!/usr/bin/env bash
# Benchmark: time from process start until the main dialog is visible,
# under Wine, against the bare main-dialog template shown by the same
# framework, alternating in one run: the executable that a release ships
# (make dist: stripped), then the build tree's; then where the time goes,
# phase by phase, measured on the program's probe build, with the
# executables' sizes.
# Usage: bench-startup.sh WIN32_BUILD_DIR SHIPPED.exe
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$(realpath "$1")
shipped=$(realpath "$2")
winpath() { echo "Z:${1//\//\\}"; }
baseline=$(winpath "$build/bench/startup/minimal_dialog.exe")
measure() {  # LABEL PROGRAM [PROBE]
  local label=$1; shift
  "$here/wine-test.sh" "$build/wine" "$build/bench/startup/startup_bench.exe" 21 \
    "$(winpath "$1")" "$baseline" ${2:+"$(winpath "$2")"} |
    tr -d '\r' | sed "1s/^/$label: /; 1s/\$/ (goal: ratio <= 1.3)/"
}
measure "shipped, $(stat -c %s "$shipped") bytes" "$shipped"
measure "build tree" "$build/ui/OrnakUSB.exe" "$build/bench/startup/OrnakUSB_startup_probe.exe"
# The noise of the moment: the baseline against itself, with the same
# alternation, should come out at 1.
measure "baseline against itself" "$build/bench/startup/minimal_dialog.exe" | sed '1s/ (goal: ratio <= 1.3)//'
