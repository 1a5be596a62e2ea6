#!/usr/bin/env bash
# Benchmark: the worker's write of the boot-file archive under Wine against
# cp of the same bytes into the same folder, alternating, in one run; and
# the private memory the writing process needs beyond its idle state.
# The program reads the archive from its own executable's pages, cp from the
# archive file: each round gives both sources the same page-cache state
# first, once warm (both files read) and once cold (both files' cached pages
# dropped), right before the measured step and after a sync, so that neither
# side pays for the other's writeback or for a cold cache the other has not.
# All rounds run in one Wine session that has settled, after one untimed
# write: the first process of a fresh session shares the two cores with
# Wine's own service processes as they start, and the first run of the
# program in a session pays for setting up its image; either made single
# rounds up to six times slower.
# Usage: bench-archive-write.sh WIN32_BUILD_DIR
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$(realpath "$1")
. "$here/wine-env.sh" "$build/wine"
[ -f "$wine_template/.ready" ] || "$here/wine-prefix.sh" "$wine_root"
archive="$build/bench/bench-archive.fba"  # the benchmark's resource 134
program="$build/bench/archive_write/archive_write_bench.exe"
out="$build/bench/archive-write"
rounds=7
rm -rf "$out" && mkdir -p "$out"

export WINEPREFIX="$out/prefix"
cp -a "$wine_template" "$WINEPREFIX"
trap 'timeout 10 wineserver -k >/dev/null 2>&1 || true; rm -rf "$WINEPREFIX"' EXIT
wineserver -p
timeout 300 wine "$program" "Z:${out//\//\\}" 1 >/dev/null
rm -f "$out/vesk.fba"
sleep 3

# prepare_caches warm|cold: the same state for both sources.
prepare_caches() {
  sync
  local file
  for file in "$program" "$archive"; do
    if [ "$1" = warm ]; then
      cat "$file" >/dev/null
    else
      dd if="$file" iflag=nocache count=0 status=none  # POSIX_FADV_DONTNEED, whole file
    fi
  done
}

# stats FILE: min median max of the numbers in it
stats() { sort -g "$1" | awk '{ v[NR] = $1 } END { printf "%.3f %.3f %.3f", v[1], v[int((NR + 1) / 2)], v[NR] }'; }

measure() {  # measure warm|cold
  local state=$1
  : >"$out/cp.$state"
  : >"$out/write.$state"
  for _ in $(seq $rounds); do
    prepare_caches "$state"
    start=$(date +%s.%N)
    cp "$archive" "$out/cp.fba"
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l >>"$out/cp.$state"
    rm -f "$out/cp.fba"
    prepare_caches "$state"
    timeout 300 wine "$program" "Z:${out//\//\\}" 1 | tr -d '\r' >"$out/run.txt"
    grep '^write ' "$out/run.txt" | cut -d' ' -f2 >>"$out/write.$state"
    rm -f "$out/vesk.fba"
  done
}

measure warm
measure cold

growth=$(grep -oP '^private-growth-bytes \K[0-9]+' "$out/run.txt")
printf 'private memory growth while writing: %.2f MiB (goal < 8 MiB)\n' \
  "$(echo "$growth / 1048576" | bc -l)"
for state in warm cold; do
  read -r wmin wmed wmax <<<"$(stats "$out/write.$state")"
  read -r cmin cmed cmax <<<"$(stats "$out/cp.$state")"
  goal=1.05; [ "$state" = cold ] && goal=1.1
  printf 'archive write, %s caches: program min/median/max %s/%s/%s s; cp %s/%s/%s s; median ratio %.2f (goal <= %s)\n' \
    "$state" "$wmin" "$wmed" "$wmax" "$cmin" "$cmed" "$cmax" "$(echo "$wmed / $cmed" | bc -l)" "$goal"
done
