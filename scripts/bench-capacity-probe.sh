#!/usr/bin/env bash
# The capacity probe against a whole make on sparse images of 16 and 64 GiB
# (bench/capacity_probe). The make loads an archive of the size a release
# embeds, 113,672,192 bytes, made here with the archive maker: a core image
# of 4 MiB, boot code, and one boot file that fills most of the extended
# area.
# Usage: scripts/bench-capacity-probe.sh NATIVE_BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(realpath "$1")
rounds=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

target=113672192
mkdir -p "$work/input/boot" "$work/disks"
head -c 4M /dev/urandom >"$work/input/core.img"
head -c 512 /dev/urandom >"$work/input/mbr.bin"
make_archive() {
  head -c "$1" /dev/urandom >"$work/input/boot/big.bin"
  "$build/fbinst/maker/fbar-maker" "$work/input" "$work/archive.fba" >/dev/null
}
first=$((target - (4 << 20) - 4096))
make_archive "$first"
make_archive $((first + target - $(stat -c %s "$work/archive.fba")))
echo "Capacity probe against a make (archive of $(stat -c %s "$work/archive.fba") bytes), $rounds rounds:"
"$build/bench/capacity_probe/capacity_probe_bench" "$work/disks" "$work/archive.fba" "$rounds"
