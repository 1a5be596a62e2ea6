#!/usr/bin/env bash
# Makes the benchmarks' boot-file archive in our format with the archive
# maker: SIZE bytes in all (the size of the archive a release embeds), a
# 4 MiB core image, an mbr.bin and three large boot files, the same bytes
# on every run. Each entry costs 128 bytes of table, the header 32.
# Usage: make-bench-archive.sh MAKER OUTPUT SIZE
set -euo pipefail
maker=$1 out=$2 size=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/boot"

# fill FILE BYTES TEXT: a file of that many bytes of a repeated text
# (head ends the endless yes early; that is the plan, not a failure)
fill() { head -c "$2" < <(yes "$3") >"$1"; }

fill "$work/mbr.bin" 512 'boot code of the benchmark archive'
fill "$work/core.img" $((4 << 20)) 'core image of the benchmark archive'
rest=$((size - 32 - 5 * 128 - 512 - (4 << 20)))
fill "$work/boot/a.bin" $((rest / 3)) 'first boot file of the benchmark archive'
fill "$work/boot/b.bin" $((rest / 3)) 'second boot file of the benchmark archive'
fill "$work/boot/c.bin" $((rest - 2 * (rest / 3))) 'third boot file of the benchmark archive'
mkdir -p "$(dirname "$out")"
"$maker" "$work" "$out"
[ "$(stat -c %s "$out")" -eq "$size" ] || { echo "make-bench-archive: $out is not $size bytes" >&2; exit 1; }
