#!/usr/bin/env bash
# Makes the demonstration's drive H: bootable through the program's own
# window, on a private display: the driver demo_disk_maker clicks what a
# user clicks. Prints the text of the program's final box.
# H: is the disk (hd1) of `make run`, in its prefix; this refuses while a
# copy of the program runs there, since a second start would only hand over
# to it: its window is the one to use then. With DISKS, H: is DISKS/hd1.img
# instead, in a private copy of the template prefix.
# Usage: make-demo-disk.sh WINE_ROOT PROGRAM.exe DEMO_DISK_MAKER.exe [DISKS]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
. "$here/wine-env.sh" "$1"
. "$here/demo-prefix.sh"
program=$(realpath "$2")
maker=$(realpath "$3")

# The session (wine-session.sh) ends every program of its prefix at the
# end: it starts only once no copy of the user's runs there.
in_run_prefix() {
  use_run_prefix
  if running=$(running_copy "$program"); then
    echo "the program already runs in the demonstration's prefix (Linux process $running):" \
         "make drive H: bootable in its window, or close it" >&2
    exit 1
  fi
  . "$here/wine-session.sh"
}

in_private_prefix() {
  . "$here/wine-session.sh"
  "$here/wine-prefix.sh" "$wine_root"  # quick when the template is up to date
  use_private_prefix
  use_demo_disks "$(realpath -m "$1")"
}

if [ -n "${4:-}" ]; then in_private_prefix "$4"; else in_run_prefix; fi
use_private_display
timeout 300 wine "$maker" "Z:${program//\//\\}" | tr -d '\r' | iconv -f GBK -t UTF-8
