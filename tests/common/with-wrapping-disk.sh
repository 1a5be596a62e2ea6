#!/usr/bin/env bash
# Runs a command beside a disk that really wraps, outside our own code: the
# FUSE file system fake_capacity_fs presents hd1.img at eight times its
# backing file's 64 MiB of random bytes (512 MiB claimed, every offset landing
# modulo 64 MiB). The command finds the folder that holds hd1.img in
# WRAPPING_DISKS. Afterwards the backing file must hold what it held before:
# the command's exit code, or 1 when the backing file changed. Exit code 77
# (skipped) where /dev/fuse is unusable. With --boot-layout, the disk already
# carries our boot layout, as a stick made before: TOOL (a native build of
# the formatting tool) lays a 512 MiB image out in USB-HDD, and the backing
# file starts as its first 64 MiB, random bytes where the format wrote none.
# Usage: with-wrapping-disk.sh FAKE_CAPACITY_FS [--boot-layout TOOL] COMMAND [ARGS...]
set -euo pipefail
fs=$1
shift
seed_tool=
if [ "${1-}" = --boot-layout ]; then
  seed_tool=$2
  shift 2
fi
[ -x "$fs" ] || { echo "no $fs: build the native tree first (make build)"; exit 1; }
if [ ! -c /dev/fuse ] || ! { : <>/dev/fuse; } 2>/dev/null; then
  echo "SKIPPED: /dev/fuse is not usable here, so no disk can wrap outside our code"
  exit 77
fi

work=$(mktemp -d)
fs_pid=
cleanup() {
  fusermount3 -u "$work/mnt" 2>/dev/null || true
  [ -n "$fs_pid" ] && kill "$fs_pid" 2>/dev/null && wait "$fs_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/mnt" "$work/backing"
backing=$work/backing/hd1.img
head -c 64M /dev/urandom >"$backing"
if [ -n "$seed_tool" ]; then
  # A copy of the tool of its own, so that no reason file of another test
  # stops it.
  mkdir "$work/seed"
  cp "$seed_tool" "$work/seed/"
  truncate -s 512M "$backing"
  FBINST_DISKS=$work/backing "$work/seed/$(basename "$seed_tool")" "(hd1)" \
    format --extended 105m --force --fat32 --align --primary 8m >"$work/seed/log" 2>&1 ||
    { echo "the stick could not be laid out: $(cat "$work/seed/log")"; exit 1; }
  truncate -s 64M "$backing"
fi
before=$(sha256sum <"$backing")

"$fs" "$backing" "$work/mnt" -f -s 2>"$work/fs.log" &
fs_pid=$!
for _ in $(seq 100); do
  mountpoint -q "$work/mnt" && break
  kill -0 "$fs_pid" 2>/dev/null || break
  sleep 0.1
done
if ! mountpoint -q "$work/mnt"; then
  echo "SKIPPED: the FUSE file system could not be mounted here: $(cat "$work/fs.log")"
  exit 77
fi
claimed=$(stat -c %s "$work/mnt/hd1.img")
[ "$claimed" -eq $((8 * 64 << 20)) ] || { echo "the mount claims $claimed bytes"; exit 1; }

set +e
WRAPPING_DISKS=$work/mnt "$@"
status=$?
set -e
if [ "$(sha256sum <"$backing")" != "$before" ]; then
  echo "the wrapping disk's backing file changed"
  exit 1
fi
exit "$status"
