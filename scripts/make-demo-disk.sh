#!/usr/bin/env bash
# Makes the demonstration's drive H: (the disk (hd1) of `make run`)
# bootable through the program's own window, on a private display: the
# driver demo_disk_maker clicks what a user clicks. Prints the text of the
# program's final box. Refuses while a copy of the program runs in that
# prefix, since a second start would only hand over to it: its window is
# the one to use then.
# Usage: make-demo-disk.sh WINE_ROOT PROGRAM.exe DEMO_DISK_MAKER.exe
set -euo pipefail
here=$(dirname "$(realpath "$0")")
. "$here/wine-env.sh" "$1"
program=$(realpath "$2")
maker=$(realpath "$3")

. "$here/run-prefix.sh"
if running=$(running_copy "$program"); then
  echo "the program already runs in the demonstration's prefix (Linux process $running):" \
       "make drive H: bootable in its window, or close it" >&2
  exit 1
fi
. "$here/wine-session.sh"
use_private_display
timeout 300 wine "$maker" "Z:${program//\//\\}" | tr -d '\r' | iconv -f GBK -t UTF-8
