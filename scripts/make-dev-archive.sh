#!/usr/bin/env bash
# Generates the development stand-in of the boot-file archive: "FBAR" and
# then a repeating text, SIZE bytes in all, the same bytes on every run.
# Usage: make-dev-archive.sh OUTPUT SIZE
set -euo pipefail
out=$1 size=$2
mkdir -p "$(dirname "$out")"
# head ends the endless yes early; that is the plan, not a failure.
{ printf 'FBAR'; head -c $((size - 4)) < <(yes 'development stand-in of the boot-file archive'); } >"$out.tmp"
mv "$out.tmp" "$out"
