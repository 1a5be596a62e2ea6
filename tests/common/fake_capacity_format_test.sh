#!/usr/bin/env bash
# A make job's three steps, as its script runs them one after the other, on
# the wrapping disk of with-wrapping-disk.sh (WRAPPING_DISKS), which carries
# our boot layout from before: format must be refused as a fake-capacity
# disk whose first 64 MB look real, with that reason on standard error and
# first in the reason file beside the tool; load and pack must then refuse
# too (exit code 16), since a step of their job failed, so that the disk
# stays as it was (which with-wrapping-disk.sh checks). The tool runs from a
# copy in a scratch folder, where its reason file lands.
# ARCHIVE is a boot-file archive that load would write if it ran.
# Usage: fake_capacity_format_test.sh ARCHIVE TOOL
#        fake_capacity_format_test.sh ARCHIVE --wine WINE_TEST_SH WINE_ROOT TOOL.exe
set -euo pipefail
disks=$WRAPPING_DISKS
archive=$1
shift
if [ "$1" = --wine ]; then
  disks="Z:${disks//\//\\}"
  archive="Z:${archive//\//\\}"
  shift
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tool=${*: -1}
cp "$tool" "$work/"
set -- "${@:1:$#-1}" "$work/$(basename "$tool")"

step() {
  set +e
  FBINST_DISKS=$disks "$@" 2>"$work/stderr"
  status=$?
  set -e
}

failed=
step "$@" "(hd1)" format --extended 105m --force --fat32 --align --primary 8m
reason=$(iconv -f GBK -t UTF-8 <"$work/stderr" | grep -v '^[0-9a-f]*:fixme:' || true)
echo "format: exit code $status; reason: $reason"
[ "$status" -eq 13 ] || { echo "exit code $status, expected 13 (fake capacity)"; failed=1; }
refused_after_format() {
  step "$@"
  echo "${*: -1}: exit code $status"
  [ "$status" -eq 16 ] || { echo "a step after a failed format: exit code $status, expected 16"; failed=1; }
}
refused_after_format "$@" "(hd1)" load "$archive"
refused_after_format "$@" "(hd1)" pack

first_reason=$(iconv -f GBK -t UTF-8 <"$work/fbinst.err" 2>/dev/null | head -n 1 || true)
for text in "$reason" "$first_reason"; do
  case $text in
    *扩容盘*"只有前 64 MB"*) ;;
    *) echo "no fake-capacity reason whose first 64 MB look real: $text"; failed=1 ;;
  esac
done
lines=$(wc -l <"$work/fbinst.err")
[ "$lines" -eq 3 ] || { echo "the reason file holds $lines lines, expected one per step"; failed=1; }
[ -z "$failed" ]
