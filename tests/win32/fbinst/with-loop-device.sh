#!/usr/bin/env bash
# Runs a Windows test command with drive K: of its Wine prefix mapped, as a
# raw device ("k::"), to a loop device of its own over a sparse image; the
# command finds the image, as Wine names it, in LOOP_DISK_IMAGE. The loop
# device is detached and the image removed however the command ends.
# Exits 77 (the test is skipped) where this user may not make loop devices.
# Usage: with-loop-device.sh BYTES COMMAND [ARGS...]
set -euo pipefail
bytes=$1
shift
work=$(mktemp -d /tmp/fbinst-loop.XXXXXX)
loop=
cleanup() {
  if [ -n "$loop" ]; then losetup -d "$loop" || echo "could not detach $loop" >&2; fi
  rm -rf "$work"
}
trap cleanup EXIT

image="$work/disk.img"
truncate -s "$bytes" "$image"
if ! loop=$(losetup --find --show "$image" 2>"$work/losetup.log"); then
  loop=
  echo "skipped: this user may not make a loop device: $(cat "$work/losetup.log")"
  exit 77
fi
# Only ever a device over our own image.
if [ "$(losetup --noheadings --output BACK-FILE "$loop")" != "$(realpath "$image")" ]; then
  echo "$loop is not backed by $image" >&2
  exit 1
fi

cat >"$work/map-drive.sh" <<SETUP
#!/bin/sh
ln -sfn "$loop" "\$WINEPREFIX/dosdevices/k::"
SETUP
chmod +x "$work/map-drive.sh"
export WINE_TEST_SETUP="$work/map-drive.sh"
export LOOP_DISK_IMAGE="Z:$image"
"$@"
