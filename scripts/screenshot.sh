#!/usr/bin/env bash
# A screenshot of the X display in $DISPLAY: the whole screen, or one window
# with its border, as the display shows it. xwd -root paints Wine's pop-ups
# (a dropped list, a message box) black; ImageMagick's import does not. No
# time stamps go into the file: the same screen gives the same bytes.
# Usage: screenshot.sh FILE [X_WINDOW]   (FILE's extension, or a prefix
# such as rgb:, picks the format)
set -euo pipefail
exec import -window "${2:-root}" -strip -depth 8 "$1"
