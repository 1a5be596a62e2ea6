#!/usr/bin/env bash
# Benchmark: the worker's write of the boot-file archive under Wine against
# cp of the same bytes into the same folder, alternating, in one run; and
# the private memory the writing process needs beyond its idle state.
# Usage: bench-archive-write.sh WIN32_BUILD_DIR
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$(realpath "$1")
archive="$build/payloads/boot-archive.fba"
[ -f "$archive" ] || archive=$(grep -oP '^BOOT_ARCHIVE:FILEPATH=\K.*' "$build/CMakeCache.txt")
out="$build/bench/archive-write"
rounds=7
rm -rf "$out" && mkdir -p "$out"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$out/cp.times"
: >"$out/write.times"
# Each measurement starts with no dirty pages, so that neither pays for the
# other's writeback.
for _ in $(seq $rounds); do
  sync
  start=$(date +%s.%N)
  cp "$archive" "$out/cp.fba"
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l >>"$out/cp.times"
  rm -f "$out/cp.fba"
  sync
  "$here/wine-test.sh" "$build/wine" "$build/bench/archive_write/archive_write_bench.exe" \
    "Z:${out//\//\\}" 1 | tr -d '\r' >"$out/run.txt"
  grep '^write ' "$out/run.txt" | cut -d' ' -f2 >>"$out/write.times"
  rm -f "$out/vesk.fba"
done

cp_median=$(median <"$out/cp.times")
write_median=$(median <"$out/write.times")
growth=$(grep -oP '^private-growth-bytes \K[0-9]+' "$out/run.txt")
printf 'archive write under Wine: median %.3f s; cp: median %.3f s; ratio %.2f (goal <= 1.05)\n' \
  "$write_median" "$cp_median" "$(echo "$write_median / $cp_median" | bc -l)"
printf 'private memory growth while writing: %.2f MiB (goal < 8 MiB)\n' \
  "$(echo "$growth / 1048576" | bc -l)"
