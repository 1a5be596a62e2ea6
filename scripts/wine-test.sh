#!/usr/bin/env bash
# Runs one Windows program under Wine in a private copy of the template
# prefix, on a private Xvfb display, and returns its exit code.
# Usage: wine-test.sh WINE_ROOT PROGRAM.exe [ARGS...]
# WINE_TEST_SETUP, when set, names a script run with WINEPREFIX set after the
# prefix is copied and before Wine starts (drive folders, disk images, ...).
set -euo pipefail
here=$(dirname "$(realpath "$0")")
. "$here/wine-env.sh" "$1"
shift

"$here/wine-prefix.sh" "$wine_root"  # quick when the template is up to date

mkdir -p "$wine_root/runs"
run=$(mktemp -d "$wine_root/runs/run.XXXXXX")
export WINEPREFIX="$run/prefix"
xvfb_pid=
cleanup() {
  timeout 10 wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT
cp -a "$wine_template" "$WINEPREFIX"

# Xvfb picks a free display and tells its number through a descriptor.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 display_number <&"$display_fd"
exec {display_fd}<&-
export DISPLAY=":$display_number"

[ -n "${WINE_TEST_SETUP:-}" ] && "$WINE_TEST_SETUP"

set +e
timeout "${WINE_TEST_TIMEOUT:-300}" wine "$@"
status=$?
set -e
exit "$status"
