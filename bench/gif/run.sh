#!/usr/bin/env bash
# Builds the GIF frame splitter's benchmark with optimisation and runs it,
# five repetitions of each case, the ratios taken between medians (this
# machine's timings are noisy). Extra arguments go to Google Benchmark and
# win over these (for instance --benchmark_repetitions=1).
# Usage: bench/gif/run.sh [BENCHMARK OPTIONS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/build/bench-gif"
mkdir -p "$out"

# The benchmark replaces operator new and delete with malloc and free to
# count allocations; GCC 12 takes the pair for a mismatch of its own.
g++ -std=c++17 -O2 -DNDEBUG -Wall -Wextra -Werror -Wno-mismatched-new-delete \
  -I"$root/picture" \
  "$root/picture/gif_stream_view.cpp" \
  "$root/bench/gif/big_animation.cpp" "$root/bench/gif/gif_bench.cpp" \
  -lbenchmark -lgif -lpthread \
  -o "$out/gif_bench"

"$out/gif_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
