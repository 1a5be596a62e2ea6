#!/usr/bin/env bash
# Format on the wrapping disk of with-wrapping-disk.sh (WRAPPING_DISKS): it
# must be refused as a fake-capacity disk whose first 64 MB look real, with
# that reason on standard error and in the reason file beside the tool. The
# tool runs from a copy in a scratch folder, where its reason file lands.
# Usage: fake_capacity_format_test.sh TOOL
#        fake_capacity_format_test.sh --wine WINE_TEST_SH WINE_ROOT TOOL.exe
set -euo pipefail
disks=$WRAPPING_DISKS
if [ "$1" = --wine ]; then
  disks="Z:${disks//\//\\}"
  shift
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tool=${*: -1}
cp "$tool" "$work/"
set -- "${@:1:$#-1}" "$work/$(basename "$tool")"

set +e
FBINST_DISKS=$disks "$@" "(hd1)" format --extended 105m --force --fat32 --align --primary 8m \
  2>"$work/stderr"
status=$?
set -e
reason=$(iconv -f GBK -t UTF-8 <"$work/stderr" | grep -v '^[0-9a-f]*:fixme:' || true)
reason_file=$(iconv -f GBK -t UTF-8 <"$work/fbinst.err" 2>/dev/null || true)
echo "exit code $status; reason: $reason"

failed=
[ "$status" -eq 13 ] || { echo "exit code $status, expected 13 (fake capacity)"; failed=1; }
for text in "$reason" "$reason_file"; do
  case $text in
    *扩容盘*"只有前 64 MB"*) ;;
    *) echo "no fake-capacity reason whose first 64 MB look real: $text"; failed=1 ;;
  esac
done
[ -z "$failed" ]
