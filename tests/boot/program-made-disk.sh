#!/usr/bin/env bash
# The whole road once: the program, under Wine, makes a disk on an image
# file through its window; then that image boots to the menu in QEMU, with
# a BIOS and with UEFI and Secure Boot on.
# Usage: program-made-disk.sh WINE_ROOT E2E_BOOT_TESTS.exe
set -euo pipefail
here=$(dirname "$(realpath "$0")")
# Beside the Wine prefixes, so that moving the image there is a rename.
mkdir -p "$1"
folder=$(mktemp -d "$(realpath "$1")/made.XXXXXX")
trap 'rm -rf "$folder"' EXIT
image="$folder/made.img"
E2E_BOOT_IMAGE="Z:${image//\//\\}" "$here/../../scripts/wine-test.sh" "$1" "$2"
[ -f "$image" ] || { echo "the program's make left no disk at $image" >&2; exit 1; }
MADE_DISK="$image" /usr/bin/python3 "$here/boot_test.py" ProgramMadeDisk
MADE_DISK="$image" /usr/bin/python3 "$here/uefi_boot_test.py" UefiProgramMadeDisk
