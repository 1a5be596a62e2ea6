# Sourced by the Wine scripts: the environment every Wine run of the
# project uses. $1 is the Wine root folder (template prefix, locale, runs).
wine_root=$(realpath -m "$1")
wine_template="$wine_root/template"

# Wine takes its code page from the locale, which must exist: a private one
# needs no change to the system. Code page 936 (zh_CN) unless WINE_LOCALE
# names another, such as en_US.UTF-8 for an English system's 1252.
wine_locale=${WINE_LOCALE:-zh_CN.UTF-8}
export LOCPATH="$wine_root/locale"
if [ ! -d "$LOCPATH/$wine_locale" ]; then
  mkdir -p "$LOCPATH"
  localedef -i "${wine_locale%%.*}" -f UTF-8 "$LOCPATH/$wine_locale" 2>/dev/null ||
    [ -d "$LOCPATH/$wine_locale" ]
fi
# (bash itself may not load the fresh locale; its complaint is noise)
{ export LC_ALL=$wine_locale; } 2>/dev/null
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="   # no installer prompt can block a run

# What the template prefix is made from: it is made again when this changes.
template_fingerprint() {
  local scripts
  scripts=$(dirname "${BASH_SOURCE[0]}")
  cat "$scripts/wine-env.sh" "$scripts/wine-prefix.sh" "$scripts/make-dialog-font.py" |
    sha256sum | cut -d' ' -f1
}
