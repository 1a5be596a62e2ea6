# Sourced by the scripts of the demonstration after wine-env.sh: the prefix
# of `make run`, which outlives each run (build/.../wine/run), set up as a
# user's machine with a removable drive H: and a fixed drive I:, the
# formatting tool's disk images behind them (H: is disk (hd1), I: is (hd2))
# and its call log. Sets WINEPREFIX, the tool's variables and $disks.

"$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh" "$wine_root"  # quick when the template is up to date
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

# The Linux process id of a copy of PROGRAM that runs in this prefix, if
# any: only one copy runs in a session, and a second start hands over to it.
running_copy() {
  local name pid
  name=$(basename "$1")
  for pid in $(pgrep -x "$name"); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}
