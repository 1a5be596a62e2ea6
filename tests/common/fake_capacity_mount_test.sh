#!/usr/bin/env bash
# A format on a disk that really wraps, outside our own code: the FUSE file
# system presents hd1.img at eight times its backing file's 64 MiB. The
# format must be refused as a fake-capacity disk whose first 64 MiB look
# real, and the backing file must be left byte for byte as it was. The
# tool runs from a copy in a scratch folder, where its reason file lands.
# Usage: fake_capacity_mount_test.sh FAKE_CAPACITY_FS TOOL [ARGS BEFORE THE DEVICE]
#        fake_capacity_mount_test.sh FAKE_CAPACITY_FS --wine WINE_TEST_SH WINE_ROOT TOOL.exe
set -euo pipefail
fs=$1
shift
wine=
if [ "$1" = --wine ]; then
  wine=1
  shift
fi
[ -x "$fs" ] || { echo "no $fs: build the native tree first (make build)"; exit 1; }
if [ ! -c /dev/fuse ] || ! { : <> /dev/fuse; } 2>/dev/null; then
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
tool=${*: -1}
cp "$tool" "$work/"
set -- "${@:1:$#-1}" "$work/$(basename "$tool")"
backing=$work/backing/hd1.img
head -c 64M /dev/urandom >"$backing"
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

disks=$work/mnt
[ -n "$wine" ] && disks="Z:${disks//\//\\}"
set +e
FBINST_DISKS=$disks "$@" "(hd1)" format --extended 105m --force --fat32 --align --primary 8m \
  2>"$work/stderr"
status=$?
set -e
reason=$(iconv -f GBK -t UTF-8 <"$work/stderr" | grep -v '^[0-9a-f]*:fixme:' || true)
reason_file=$(iconv -f GBK -t UTF-8 <"$work/fbinst.err" 2>/dev/null || true)
after=$(sha256sum <"$backing")

failed=
[ "$status" -eq 13 ] || { echo "exit code $status, expected 13 (fake capacity)"; failed=1; }
case $reason in
  *扩容盘*"只有前 64 MB"*) ;;
  *) echo "the reason does not name a fake-capacity disk whose first 64 MB look real"; failed=1 ;;
esac
case $reason_file in
  *扩容盘*) ;;
  *) echo "the reason file beside the tool holds no fake-capacity reason: $reason_file"; failed=1 ;;
esac
[ "$before" = "$after" ] || { echo "the backing file changed"; failed=1; }
echo "exit code $status; reason: $reason"
[ -z "$failed" ]
