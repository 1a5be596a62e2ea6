#!/usr/bin/env bash
# Judges a disk image that the formatting tool laid out, with tools that no
# one here wrote: the partition table as sfdisk reads it, the data
# partition with fsck.fat and mtools (a file copied in and out again, on a
# copy of the partition), the make layouts' empty ISO folder, and, once
# loaded, the boot files with tar.
# Usage: check-image.sh IMAGE hdd|zip|plain [--loaded]
# Prints one line per finding; exits 0 when the image is right.
set -euo pipefail
image=$1 layout=$2 loaded=${3:-}
fail() { echo "check-image: $image: $*" >&2; exit 1; }

sectors=$(( $(stat -c %s "$image") / 512 ))
case $layout in
  hdd) start=233472 heads=255 spt=63 ;;
  zip) start=233472 heads=64 spt=32 ;;
  plain) start=2048 heads=255 spt=63 ;;
  *) fail "unknown layout $layout" ;;
esac
size=$(( sectors / 2048 * 2048 - start ))

# The data partition first: FAT32 (LBA), active, from the layout's start to
# the last 1 MiB boundary; on a make layout the EFI system partition second,
# FAT16 in the 32 MiB before the data partition.
table=$(sfdisk --dump "$image")
entries=$(grep -c ' : start=' <<<"$table" || true)
expected=$([ "$layout" = plain ] && echo 1 || echo 2)
[ "$entries" -eq "$expected" ] || fail "$entries partitions, expected $expected"
grep ' : start=' <<<"$table" | head -1 |
  grep -Eq " : start= *$start, size= *$size, type=c, bootable$" ||
  fail "partition 1 is not start=$start size=$size type=c bootable: $(grep ' : start=' <<<"$table")"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$layout" != plain ]; then
  esp_start=167936 esp_size=65536
  grep ' : start=' <<<"$table" | sed -n 2p | grep -Eq " : start= *$esp_start, size= *$esp_size, type=ef$" ||
    fail "partition 2 is not start=$esp_start size=$esp_size type=ef: $(grep ' : start=' <<<"$table")"
  dd if="$image" of="$work/esp.img" bs=512 skip=$esp_start count=$esp_size status=none
  esp_report=$(fsck.fat -n -v "$work/esp.img" 2>&1) || fail "fsck.fat on the EFI system partition: $esp_report"
  grep -q '16 bit entries' <<<"$esp_report" || fail "the EFI system partition is not FAT16: $esp_report"
  ! grep -Eiq 'dirty|differ|mark|free cluster summary wrong|orphan' <<<"$esp_report" ||
    fail "fsck.fat found something on the EFI system partition: $esp_report"
fi
dd if="$image" of="$work/part.img" bs=1M skip=$((start / 2048)) count=$((size / 2048)) \
   conv=sparse status=none

# le16 OFFSET: a little-endian 16-bit field of the partition's boot sector
le16() { od -An -tu2 -j "$1" -N2 "$work/part.img" | tr -d ' '; }
[ "$(le16 24)" -eq $spt ] && [ "$(le16 26)" -eq $heads ] ||
  fail "boot sector geometry $(le16 26) heads, $(le16 24) sectors; expected $heads, $spt"

report=$(fsck.fat -n -v "$work/part.img" 2>&1) || fail "fsck.fat: $report"
grep -q '32 bit entries' <<<"$report" || fail "not FAT32: $report"
! grep -Eiq 'dirty|differ|mark|free cluster summary wrong|orphan' <<<"$report" ||
  fail "fsck.fat found something: $report"
heap=$(grep -oP 'Data area starts at byte \K[0-9]+' <<<"$report")
if [ "$layout" != plain ] && [ $(( (start * 512 + heap) % 1048576 )) -ne 0 ]; then
  fail "cluster 2 at byte $((start * 512 + heap)) of the disk, not on a 1 MiB boundary"
fi

# A make layout's data partition holds the empty folder ISO beside what a
# test copied there; the plain one holds nothing.
root=$(MTOOLS_SKIP_CHECK=1 mdir -b -i "$work/part.img" ::/ 2>&1 || true)
if [ "$layout" = plain ]; then
  [ -z "$root" ] || fail "the plain layout's root directory is not empty: $root"
else
  grep -qx '::/ISO/' <<<"$root" || fail "the root directory holds no folder ISO: '$root'"
  folder=$(MTOOLS_SKIP_CHECK=1 mdir -b -i "$work/part.img" ::/ISO 2>&1) ||
    fail "mdir ::/ISO: $folder"
  [ -z "$folder" ] || fail "the folder ISO is not empty: $folder"
fi

head -c 100000 /dev/urandom >"$work/probe.bin"
mcopy -i "$work/part.img" "$work/probe.bin" ::/probe.bin
mcopy -i "$work/part.img" ::/probe.bin "$work/probe.out"
cmp -s "$work/probe.bin" "$work/probe.out" || fail "mtools read back other bytes than it wrote"
fsck.fat -n "$work/part.img" >/dev/null 2>&1 || fail "fsck.fat after mtools wrote a file"

if [ "$loaded" = --loaded ]; then
  dd if="$image" of="$work/boot.tar" bs=1M skip=9 count=73 conv=sparse status=none
  files=$(tar -tf "$work/boot.tar" 2>&1) || fail "the extended area is not a tar archive: $files"
  [ -n "$files" ] || fail "the extended area's archive is empty"
  echo "boot files: $(tr '\n' ' ' <<<"$files")"
  efi=$(MTOOLS_SKIP_CHECK=1 mdir -/ -b -i "$work/esp.img" ::/ 2>&1) ||
    fail "mtools cannot read the EFI system partition: $efi"
  echo "efi files: $(tr '\n' ' ' <<<"$efi")"
fi
echo "image ok: $layout, partition $start+$size, $(grep -oP '[0-9]+ data clusters' <<<"$report")"
