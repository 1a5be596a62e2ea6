#!/usr/bin/env bash
# Makes the benchmarks' boot-file archive in our format with the archive
# maker: SIZE bytes in all (the size of the archive a release embeds), a
# 4 MiB core image, an mbr.bin and three large boot files, the same bytes
# on every run: two for the boot area's tar (73 MiB) and one of 33,000,000
# bytes, most of the EFI system partition's 32 MiB. Each entry costs 128
# bytes of table, the header 32.
# Usage: make-bench-archive.sh MAKER OUTPUT SIZE
set -euo pipefail
maker=$1 out=$2 size=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/boot" "$work/esp"
esp_bytes=33000000

# fill FILE BYTES TEXT: a file of that many bytes of a repeated text
# (head ends the endless yes early; that is the plan, not a failure)
fill() { head -c "$2" < <(yes "$3") >"$1"; }

fill "$work/mbr.bin" 512 'boot code of the benchmark archive'
fill "$work/core.img" $((4 << 20)) 'core image of the benchmark archive'
rest=$((size - 32 - 5 * 128 - 512 - (4 << 20)))
tar_rest=$((rest - esp_bytes))
fill "$work/boot/a.bin" $((tar_rest / 2)) 'first boot file of the benchmark archive'
fill "$work/boot/b.bin" $((tar_rest - tar_rest / 2)) 'second boot file of the benchmark archive'
fill "$work/esp/c.bin" $esp_bytes 'third boot file of the benchmark archive'
mkdir -p "$(dirname "$out")"
"$maker" "$work" "$out"
[ "$(stat -c %s "$out")" -eq "$size" ] || { echo "make-bench-archive: $out is not $size bytes" >&2; exit 1; }
