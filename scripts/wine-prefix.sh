#!/usr/bin/env bash
# Prepares the template Wine prefix that every Windows test copies:
# a private zh_CN locale, fonts for Chinese, no window decoration, no crash
# dialog, a removable drive H: and a fixed drive I: backed by folders.
# Usage: wine-prefix.sh WINE_ROOT
set -euo pipefail
here=$(dirname "$(realpath "$0")")
. "$here/wine-env.sh" "$1"

ready="$wine_template/.ready"
[ -f "$ready" ] && exit 0

rm -rf "$wine_template"
export WINEPREFIX="$wine_template"
timeout 300 wineboot -i >/dev/null 2>&1

mkdir -p "$WINEPREFIX/drives/h" "$WINEPREFIX/drives/i"
ln -sfn ../drives/h "$WINEPREFIX/dosdevices/h:"
ln -sfn ../drives/i "$WINEPREFIX/dosdevices/i:"

reg_utf8=$(mktemp)
trap 'rm -f "$reg_utf8" "$reg_utf8.reg"' EXIT
cat >"$reg_utf8" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"新宋体"="WenQuanYi Micro Hei"
"NSimSun"="WenQuanYi Micro Hei"
"宋体"="WenQuanYi Micro Hei"
"SimSun"="WenQuanYi Micro Hei"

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
timeout 120 wine regedit /S "$(winepath -w "$reg_utf8.reg")" >/dev/null 2>&1
timeout 30 wineserver -k || true
touch "$ready"
