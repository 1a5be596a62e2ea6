#!/usr/bin/env bash
# Judges a disk image that the formatting tool laid out, with tools that no
# one here wrote: the partition table as sfdisk reads it, the data
# partition with fsck.fat and mtools (a file copied in and out again, on a
# copy of the partition) and against what mkfs.fat makes of a partition of
# its size, the make layouts' empty ISO folder, on a make layout the EFI
# system partition with fsck.fat, and, once loaded, the boot files with tar
# and mtools. The plain layout must hold nothing but zeros before its
# partition and in its reserved sectors past the boot region, whatever the
# disk held before.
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
# copy_range FROM BYTES TO: BYTES of the image from byte FROM into file TO,
# the holes of the sparse image left holes (large images are mostly holes).
copy_range() {
  python3 - "$image" "$1" "$2" "$3" <<'PY'
import os, sys
image, first, length, target = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
with open(image, 'rb') as src, open(target, 'wb') as dst:
    dst.truncate(length)
    at, end = first, first + length
    while at < end:
        try:
            at = os.lseek(src.fileno(), at, os.SEEK_DATA)
        except OSError:
            break  # only a hole is left
        if at >= end:
            break
        stop = min(os.lseek(src.fileno(), at, os.SEEK_HOLE), end)
        src.seek(at)
        dst.seek(at - first)
        while at < stop:
            chunk = src.read(min(stop - at, 1 << 20))
            dst.write(chunk)
            at += len(chunk)
PY
}
if [ "$layout" != plain ]; then
  esp_start=167936 esp_size=65536
  grep ' : start=' <<<"$table" | sed -n 2p | grep -Eq " : start= *$esp_start, size= *$esp_size, type=ef$" ||
    fail "partition 2 is not start=$esp_start size=$esp_size type=ef: $(grep ' : start=' <<<"$table")"
  copy_range $((esp_start * 512)) $((esp_size * 512)) "$work/esp.img"
  esp_report=$(fsck.fat -n -v "$work/esp.img" 2>&1) || fail "fsck.fat on the EFI system partition: $esp_report"
  grep -q '16 bit entries' <<<"$esp_report" || fail "the EFI system partition is not FAT16: $esp_report"
  ! grep -Eiq 'dirty|differ|mark|free cluster summary wrong|orphan' <<<"$esp_report" ||
    fail "fsck.fat found something on the EFI system partition: $esp_report"
fi
copy_range $((start * 512)) $((size * 512)) "$work/part.img"

# le16 OFFSET: a little-endian 16-bit field of the partition's boot sector
le16() { od -An -tu2 -j "$1" -N2 "$work/part.img" | tr -d ' '; }
[ "$(le16 24)" -eq $spt ] && [ "$(le16 26)" -eq $heads ] ||
  fail "boot sector geometry $(le16 26) heads, $(le16 24) sectors; expected $heads, $spt"

report=$(fsck.fat -n -v "$work/part.img" 2>&1) || fail "fsck.fat: $report"
grep -q '32 bit entries' <<<"$report" || fail "not FAT32: $report"
! grep -Eiq 'dirty|differ|mark|free cluster summary wrong|orphan' <<<"$report" ||
  fail "fsck.fat found something: $report"
# Cluster 2, and with it every cluster, on a 1 MiB boundary of the disk and
# on a cluster boundary: no cluster straddles a flash page.
heap=$(grep -oP 'Data area starts at byte \K[0-9]+' <<<"$report")
cluster=$(grep -oP '^ *\K[0-9]+(?= bytes per cluster)' <<<"$report")
[ $(( (start * 512 + heap) % 1048576 )) -eq 0 ] ||
  fail "cluster 2 at byte $((start * 512 + heap)) of the disk, not on a 1 MiB boundary"
[ $(( (start * 512 + heap) % cluster )) -eq 0 ] ||
  fail "cluster 2 at byte $((start * 512 + heap)) of the disk, not on a cluster boundary"

# mkfs.fat on a partition of the same size and cluster size: the alignment
# may cost at most 1 MiB of clusters, and the FAT sizes agree as closely.
clusters=$(grep -oP '[0-9]+(?= data clusters)' <<<"$report")
truncate -s $((size * 512)) "$work/mkfs.img"
mkfs.fat -F 32 -S 512 -s $((cluster / 512)) "$work/mkfs.img" >/dev/null
theirs=$(fsck.fat -n -v "$work/mkfs.img" 2>&1 | grep -oP '[0-9]+(?= data clusters)')
rm "$work/mkfs.img"
[ $(( theirs - clusters )) -le $(( 1048576 / cluster )) ] &&
  [ $(( clusters - theirs )) -le $(( 1048576 / cluster )) ] ||
  fail "$clusters data clusters, mkfs.fat makes $theirs of the same partition"

if [ "$layout" = plain ]; then
  reserved=$(grep -oP '^ *\K[0-9]+(?= reserved sectors)' <<<"$report")
  cmp -s -n $(( (start - 1) * 512 )) <(tail -c +513 "$image") /dev/zero ||
    fail "sectors 1-$((start - 1)), before the partition, are not all zero"
  cmp -s -n $(( (reserved - 9) * 512 )) <(tail -c +$(( 9 * 512 + 1 )) "$work/part.img") /dev/zero ||
    fail "the reserved sectors past the boot region are not all zero"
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
  copy_range $((9 << 20)) $((73 << 20)) "$work/boot.tar"
  files=$(tar -tf "$work/boot.tar" 2>&1) || fail "the extended area is not a tar archive: $files"
  [ -n "$files" ] || fail "the extended area's archive is empty"
  echo "boot files: $(tr '\n' ' ' <<<"$files")"
  efi=$(MTOOLS_SKIP_CHECK=1 mdir -/ -b -i "$work/esp.img" ::/ 2>&1) ||
    fail "mtools cannot read the EFI system partition: $efi"
  echo "efi files: $(tr '\n' ' ' <<<"$efi")"
fi
echo "image ok: $layout, partition $start+$size, $(grep -oP '[0-9]+ data clusters' <<<"$report")"
