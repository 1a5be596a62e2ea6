#!/usr/bin/env bash
# Takes the main window of the program, border and all, as a user first sees
# it, from a fresh copy of the template prefix on a private display, and
# writes it as a PNG. `make docs` runs it on the shipped program, so that the
# README's picture shows the current build.
# Usage: screenshot-main-dialog.sh WINE_ROOT PROGRAM.exe OUT.png
set -euo pipefail
here=$(dirname "$(realpath "$0")")
. "$here/wine-env.sh" "$1"
. "$here/wine-session.sh"
program=$(realpath "$2")
out=$(realpath -m "$3")

"$here/wine-prefix.sh" "$wine_root"  # quick when the template is up to date
use_private_prefix
use_private_display
cd "$(dirname "$program")"
wine "$program" >/dev/null 2>&1 &
window=$(wait_for_window "$program" 60) || { echo "The program showed no window within 60 s" >&2; exit 1; }
sleep 2  # its first paint
"$here/screenshot.sh" "$out" "$window"
echo "$out: $(identify -format '%w x %h' "$out")"
