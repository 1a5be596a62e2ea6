#!/usr/bin/env bash
# Starts the program under Wine as a user would, in the demonstration's
# prefix (use_run_prefix in demo-prefix.sh). On $DISPLAY when there is one; otherwise on a
# private Xvfb display for a few seconds, long enough for a screenshot of the
# whole screen, and then ended. When a copy already runs there, this start
# hands over to it, as the program does, and says so.
# Usage: run-program.sh WINE_ROOT PROGRAM.exe
set -euo pipefail
here=$(dirname "$(realpath "$0")")
. "$here/wine-env.sh" "$1"
program=$(realpath "$2")

. "$here/demo-prefix.sh"
use_run_prefix
echo "The formatting tool logs its calls to $demo_disks/fbinst.log; its disks are $demo_disks/hd1.img (H:) and hd2.img (I:)"

# The web panel's local page is looked up under the current directory.
cd "$(dirname "$program")"

if running=$(running_copy "$program"); then
  echo "The program already runs in this prefix (Linux process $running): it comes to the front, and this start ends."
  exec wine "$program"
fi
if [ -n "${DISPLAY:-}" ]; then
  exec wine "$program"
fi

. "$here/wine-session.sh"
use_private_display
wine "$program" &
if ! wait_for_window "$program" 60 >/dev/null; then
  echo "The program showed no window within 60 s" >&2
  exit 1
fi
sleep 2  # its first paint
shot="$wine_root/run-screenshot.png"
"$here/screenshot.sh" "$shot"
echo "No DISPLAY here: the program ran for a few seconds on a private display and was ended;"
echo "its screen is in $shot"
