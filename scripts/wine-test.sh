#!/usr/bin/env bash
# Runs one Windows program under Wine in a private copy of the template
# prefix, on a private Xvfb display, and returns its exit code.
# Usage: wine-test.sh WINE_ROOT PROGRAM.exe [ARGS...]
# WINE_TEST_SETUP, when set, names a script run with WINEPREFIX set after the
# prefix is copied and before Wine starts (drive folders, disk images, ...).
set -euo pipefail
here=$(dirname "$(realpath "$0")")
. "$here/wine-env.sh" "$1"
. "$here/wine-session.sh"
shift

"$here/wine-prefix.sh" "$wine_root"  # quick when the template is up to date
use_private_prefix
use_private_display

[ -n "${WINE_TEST_SETUP:-}" ] && "$WINE_TEST_SETUP"

set +e
timeout "${WINE_TEST_TIMEOUT:-300}" wine "$@"
status=$?
set -e
exit "$status"
