# Sourced by the Wine scripts after wine-env.sh: a private prefix and a
# private display for one run, ended and removed when the script exits.

session_run=
session_xvfb=
end_session() {
  timeout 10 wineserver -k >/dev/null 2>&1 || true
  [ -n "$session_xvfb" ] && kill "$session_xvfb" 2>/dev/null
  [ -n "$session_run" ] && rm -rf "$session_run"
  return 0
}
trap end_session EXIT

# A copy of the template prefix of its own (template made by wine-prefix.sh).
use_private_prefix() {
  mkdir -p "$wine_root/runs"
  session_run=$(mktemp -d "$wine_root/runs/run.XXXXXX")
  export WINEPREFIX="$session_run/prefix"
  cp -a "$wine_template" "$WINEPREFIX"
}

# A display of its own: Xvfb picks a free one and tells its number through
# a descriptor.
use_private_display() {
  local display_fd display_number
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  session_xvfb=$!
  read -r -t 20 display_number <&"$display_fd"
  exec {display_fd}<&-
  export DISPLAY=":$display_number"
}

# The X window of PROGRAM's first visible top-level window that is at least
# 200 pixels wide (not a tooltip or an input method window); waits up to
# SECONDS for it. Wine names the windows of a program after its file name,
# in lower case.
wait_for_window() {
  local program=$1 seconds=$2 id
  program=$(basename "$program" | tr '[:upper:]' '[:lower:]')
  for ((tenth = 0; tenth < seconds * 10; ++tenth)); do
    for id in $(xwininfo -root -children 2>/dev/null |
                awk -v p="(\"$program\"" 'index($0, p) { split($(NF - 1), s, "x"); if (s[1] + 0 >= 200) print $1 }'); do
      if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}
