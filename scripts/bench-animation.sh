#!/usr/bin/env bash
# Benchmarks of the busy animation under Wine: the running program's
# processor time while it plays against the same process idle, and the time
# StopPlayback takes during a long frame against an event round trip
# between two threads.
# Usage: bench-animation.sh WIN32_BUILD_DIR
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$(realpath "$1")
winpath() { echo "Z:${1//\//\\}"; }
"$here/wine-test.sh" "$build/wine" "$build/bench/animation/animation_cpu_bench.exe" \
  "$(winpath "$build/ui/OrnakUSB.exe")" 5 4 |
  tr -d '\r' | sed 's/$/ (goal: playing under 0.5 % of one core)/'
"$here/wine-test.sh" "$build/wine" "$build/bench/animation/animation_stop_bench.exe" 20 |
  tr -d '\r' | sed 's/$/ (goal: StopPlayback under 20 ms)/'
