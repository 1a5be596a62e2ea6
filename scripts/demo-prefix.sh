# Sourced by the scripts of the demonstration after wine-env.sh.

# use_demo_disks FOLDER: the formatting tool's disks are the image files in
# FOLDER, made when missing: a removable drive H: that is disk (hd1), of
# 256 MiB, and a fixed drive I: that is (hd2), of 2 GiB; its call log goes
# there too.
use_demo_disks() {
  demo_disks=$1
  mkdir -p "$demo_disks"
  [ -f "$demo_disks/hd1.img" ] || truncate -s 256M "$demo_disks/hd1.img"
  [ -f "$demo_disks/hd2.img" ] || truncate -s 2G "$demo_disks/hd2.img"
  export FBINST_DISKS="Z:${demo_disks//\//\\}"
  export FBINST_DRIVES="H:=1;I:=2"
  export FBINST_LOG="Z:${demo_disks//\//\\}\\fbinst.log"
}

# use_run_prefix: the prefix of `make run`, which outlives each run
# (build/.../wine/run), with its disks in its folder disks/.
use_run_prefix() {
  "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh" "$wine_root"  # quick when the template is up to date
  export WINEPREFIX="$wine_root/run"
  # A prefix copied from an older template is replaced, disks and all.
  if ! cmp -s "$wine_template/.ready" "$WINEPREFIX/.ready"; then
    rm -rf "$WINEPREFIX"
    cp -a "$wine_template" "$WINEPREFIX"
  fi
  use_demo_disks "$WINEPREFIX/disks"
}

# The Linux process id of a copy of PROGRAM that runs in $WINEPREFIX, if
# any: only one copy runs in a session, and a second start hands over to it.
running_copy() {
  local name pid
  name=$(basename "$1")
  for pid in $(pgrep -x "$name"); do
    # (a process may end before its environment is read)
    if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}
