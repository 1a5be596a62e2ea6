#!/usr/bin/env bash
# Builds the GIF frame splitter's fuzz target with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer, leak detection) and runs it
# for a bounded time over the seed corpus. Inputs it finds go to
# build/fuzz/corpus, crashes to build/fuzz/; the seeds in fuzz/corpus stay
# as they are.
# Usage: fuzz/run.sh [SECONDS]   (default 300)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}
out="$root/build/fuzz"
mkdir -p "$out/corpus"

clang++ -std=c++17 -O1 -g \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root/picture" \
  "$root/picture/gif_stream_view.cpp" "$root/fuzz/gif_splitter_fuzz.cpp" \
  -o "$out/gif_splitter_fuzz"

"$out/gif_splitter_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
  -artifact_prefix="$out/" -print_final_stats=1 \
  "$out/corpus" "$root/fuzz/corpus"
