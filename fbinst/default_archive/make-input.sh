#!/usr/bin/env bash
# Fills the input folder of the default boot-file archive: the files of
# default_archive/files, and mbr.bin, the boot code that pack installs,
# assembled from mbr.asm. The one step to swap for another archive content.
# Usage: make-input.sh OUTPUT_FOLDER
set -euo pipefail
here=$(dirname "$(realpath "$0")")
out=$1
rm -rf "$out"
mkdir -p "$out"
cp -R "$here/files/." "$out/"
nasm -f bin -I "$here/../boot_code/" -o "$out/mbr.bin" "$here/mbr.asm"
