#!/usr/bin/env bash
# Starts the program under Wine as a user would, in a prefix of its own that
# outlives the run (build/.../wine/run), set up for a demonstration: a
# removable drive H: and a fixed drive I:, with the formatting tool's disk
# images behind them (H: is disk (hd1), I: is (hd2)) and its call log. On
# $DISPLAY when there is one; otherwise on a private Xvfb display, with a
# screenshot after a few seconds.
# Usage: run-program.sh WINE_ROOT PROGRAM.exe
set -euo pipefail
here=$(dirname "$(realpath "$0")")
. "$here/wine-env.sh" "$1"
program=$(realpath "$2")

"$here/wine-prefix.sh" "$wine_root"  # quick when the template is up to date
export WINEPREFIX="$wine_root/run"
# A prefix copied from an older template is replaced, disks and all.
if ! cmp -s "$wine_template/.ready" "$WINEPREFIX/.ready"; then
  rm -rf "$WINEPREFIX"
  cp -a "$wine_template" "$WINEPREFIX"
fi

disks="$WINEPREFIX/disks"
mkdir -p "$disks"
[ -f "$disks/hd1.img" ] || truncate -s 256M "$disks/hd1.img"
[ -f "$disks/hd2.img" ] || truncate -s 2G "$disks/hd2.img"
export FBINST_DISKS="Z:${disks//\//\\}"
export FBINST_DRIVES="H:=1;I:=2"
export FBINST_LOG="Z:${disks//\//\\}\\fbinst.log"
echo "The formatting tool logs its calls to $disks/fbinst.log; its disks are $disks/hd1.img (H:) and hd2.img (I:)"

# The web panel's local page is looked up under the current directory.
cd "$(dirname "$program")"

if [ -n "${DISPLAY:-}" ]; then
  exec wine "$program"
fi

exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'timeout 10 wineserver -k >/dev/null 2>&1 || true; kill $xvfb_pid 2>/dev/null || true' EXIT
read -r -t 20 display_number <&"$display_fd"
export DISPLAY=":$display_number"
wine "$program" &
sleep 5
shot="$wine_root/run-screenshot.png"
xwd -root -silent -display "$DISPLAY" | convert xwd:- "$shot"
echo "No DISPLAY here: the program ran on a private display; its screen is in $shot"
