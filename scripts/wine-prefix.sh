#!/usr/bin/env bash
# Prepares the template Wine prefix that every Windows prefix copies:
# a private zh_CN locale, a Chinese dialog font with the metrics of the
# program's design, Wine's symbol font, no window decoration, no crash
# dialog, a removable drive H: and a fixed drive I: backed by folders.
# The template is made again whenever this set-up has changed since: its
# marker .ready holds the set-up's fingerprint (template_fingerprint).
# Usage: wine-prefix.sh WINE_ROOT
set -euo pipefail
here=$(dirname "$(realpath "$0")")
. "$here/wine-env.sh" "$1"

mkdir -p "$wine_root"
exec {lock}>"$wine_root/template.lock"
flock "$lock"  # one set-up at a time; the others then find it ready
fingerprint=$(template_fingerprint)
ready="$wine_template/.ready"
[ "$(cat "$ready" 2>/dev/null)" = "$fingerprint" ] && exit 0

rm -rf "$wine_template"
export WINEPREFIX="$wine_template"
timeout 300 wineboot -i >/dev/null 2>&1 {lock}>&-  # wineserver must not keep the lock

# Windows draws the main dialog's font ("新宋体" 10 pt) 13 pixels high with
# Latin letters 7 pixels wide; the skin's pictures fit that size only.
dialog_font_family="Ornak Dialog"
/usr/bin/python3 "$here/make-dialog-font.py" /usr/share/fonts/truetype/wqy/wqy-microhei.ttc \
  "$WINEPREFIX/drive_c/windows/Fonts/ornak-dialog.ttf" "$dialog_font_family"

# Windows draws the signs of captions, menus and scroll bars (close box,
# check marks, arrows) with the Marlett font. This Wine looks for its own
# fonts in a folder that Debian's fonts-wine does not fill, so the prefix
# gets its own copy; without it a close box shows the letter "r".
cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

mkdir -p "$WINEPREFIX/drives/h" "$WINEPREFIX/drives/i"
ln -sfn ../drives/h "$WINEPREFIX/dosdevices/h:"
ln -sfn ../drives/i "$WINEPREFIX/dosdevices/i:"

reg_utf8=$(mktemp)
trap 'rm -f "$reg_utf8" "$reg_utf8.reg"' EXIT
cat >"$reg_utf8" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"新宋体"="$dialog_font_family"
"NSimSun"="$dialog_font_family"
"宋体"="$dialog_font_family"
"SimSun"="$dialog_font_family"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="N"
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_LOCAL_MACHINE\Software\Wine\Drives]
"h:"="floppy"
"i:"="hd"
REG
# regedit keeps the Chinese value names only from UTF-16LE with a BOM.
{ printf '\xff\xfe'; sed 's/$/\r/' "$reg_utf8" | iconv -f UTF-8 -t UTF-16LE; } >"$reg_utf8.reg"
timeout 120 wine regedit /S "$(winepath -w "$reg_utf8.reg")" >/dev/null 2>&1 {lock}>&-
timeout 30 wineserver -k || true
echo "$fingerprint" >"$ready"
