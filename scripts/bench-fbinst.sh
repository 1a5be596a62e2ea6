#!/usr/bin/env bash
# Benchmark: a make (format, load of the 113,672,192-byte benchmark archive,
# or of the archive given, pack) and a restore on a 16 GiB sparse image by
# the tool's native build.
# - Bytes written, counted from the tool's pwrite64 calls (strace), against
#   the least the layout needs, worked out from the boot sector and the
#   archive's files (bench/fbinst/layout_bytes.py). Goal <= 1.02.
# - Wall time of each command against dd writing the same number of bytes
#   in the tool's piece size (1 MiB) to a fresh sparse image beside it, with
#   a flush at the end as the tool's commit does (for load, dd copies the
#   archive itself); the pairs alternate, each on fresh images, and the
#   ratio is the median of the rounds' ratios. Goal <= 1.2.
# - Peak memory (maximum resident set) of load against the tool's listing,
#   its floor. Goal: load <= 16 MiB.
# Usage: bench-fbinst.sh NATIVE_BUILD_DIR [ROUNDS [ARCHIVE]]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$(realpath "$1")
rounds=${2:-7}
archive=$(realpath "${3:-$build/bench/bench-archive.fba}")
out="$build/bench/fbinst"
rm -rf "$out" && mkdir -p "$out/disks"
# A copy of its own: a reason file that a failed run left beside the build's
# tool would make every writing step refuse.
tool="$out/fbinst"
cp "$build/fbinst/fbinst" "$tool"
export FBINST_DISKS="$out/disks"
image="$out/disks/hd1.img"
baseline="$out/dd.img"

hdd="format --extended 105m --force --fat32 --align --primary 8m"
raw="format --raw --force"
steps=("$hdd" "load $archive" "pack" "$raw")
names=(format load pack restore)

fresh() { rm -f "$1"; truncate -s 16G "$1"; }
now() { date +%s.%N; }
# run STEP: the tool on the image
run() { "$tool" '(hd1)' $1 >/dev/null; }

# Bytes each step writes, from one untimed pass under strace, and the least
# the layout needs, from what the step left on the image.
fresh "$image"
declare -A written least
for i in "${!steps[@]}"; do
  name=${names[$i]}
  strace -f -qq -e trace=pwrite64 -o "$out/trace" "$tool" '(hd1)' ${steps[$i]} >/dev/null
  written[$name]=$(grep -oP 'pwrite64\(.*\) = \K[0-9]+' "$out/trace" | paste -sd+ | bc)
  least[$name]=$(python3 "$here/../bench/fbinst/layout_bytes.py" written "$name" "$image" "$archive")
done
for name in "${names[@]}"; do
  printf 'bytes written, %s: %d against the layout'"'"'s least %d, ratio %.4f (goal <= 1.02)\n' \
    "$name" "${written[$name]}" "${least[$name]}" "$(echo "${written[$name]} / ${least[$name]}" | bc -l)"
done

# stats FILE: min median max of the numbers in it
stats() { sort -g "$1" | awk '{ v[NR] = $1 } END { printf "%.3f/%.3f/%.3f", v[1], v[int((NR + 1) / 2)], v[NR] }'; }

for name in "${names[@]}"; do : >"$out/ratio.$name"; : >"$out/tool.$name"; : >"$out/dd.$name"; done
for _ in $(seq "$rounds"); do
  fresh "$image"
  fresh "$baseline"
  sync
  for i in "${!steps[@]}"; do
    name=${names[$i]}
    start=$(now); run "${steps[$i]}"; end=$(now)
    tool_s=$(echo "$end - $start" | bc -l)
    blocks=$(( (written[$name] + 1048575) / 1048576 ))
    start=$(now)
    source=/dev/zero
    [ "$name" = load ] && source=$archive  # the same bytes, read as the tool reads them
    dd if="$source" of="$baseline" bs=1M count=$blocks conv=notrunc,fsync status=none
    end=$(now)
    dd_s=$(echo "$end - $start" | bc -l)
    echo "$tool_s" >>"$out/tool.$name"
    echo "$dd_s" >>"$out/dd.$name"
    echo "$tool_s / $dd_s" | bc -l >>"$out/ratio.$name"
  done
done
for name in "${names[@]}"; do
  printf 'wall time, %s: tool %s s, dd %s s (min/median/max of %d rounds); median ratio %s (goal <= 1.2)\n' \
    "$name" "$(stats "$out/tool.$name")" "$(stats "$out/dd.$name")" "$rounds" \
    "$(stats "$out/ratio.$name" | cut -d/ -f2)"
done

fresh "$image"
run "$hdd"
peak_load=$(/usr/bin/time -f %M "$tool" '(hd1)' load "$archive" 2>&1 >/dev/null | tail -1)
peak_list=$(/usr/bin/time -f %M "$tool" -l 2>&1 >/dev/null | tail -1)
printf 'peak memory loading %d bytes: %.1f MiB (goal <= 16 MiB); the listing, its floor: %.1f MiB\n' \
  "$(stat -c %s "$archive")" "$(echo "$peak_load / 1024" | bc -l)" "$(echo "$peak_list / 1024" | bc -l)"
rm -rf "$out/disks" "$baseline"
