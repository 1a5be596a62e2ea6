#!/usr/bin/env bash
# Benchmark: a make (format, load of the 113,672,192-byte benchmark archive,
# or of the archive given, pack) and a restore on a 16 GiB sparse image by
# the tool's native build.
# - Bytes written, counted from the tool's pwrite64 calls (strace), against
#   the least the layout needs, worked out here from the boot sector and the
#   archive's files: the MBR, the layout record, the FAT32 boot sectors and
#   their backups, both FATs and the root cluster, the EFI system
#   partition's boot sector, FATs and root directory; for load the core
#   image, the ustar archive of the boot files, the EFI system partition's
#   files in whole clusters with its FATs, root directory and directories,
#   the kept boot code, the index and the record; for pack the MBR.
#   Goal <= 1.02.
# - Wall time of each command against dd writing the same number of bytes
#   in the tool's piece size (1 MiB) to a fresh sparse image beside it, with
#   a flush at the end as the tool's commit does (for load, dd copies the
#   archive itself); the pairs alternate, each on fresh images, and the
#   ratio is the median of the rounds' ratios. Goal <= 1.2.
# - Peak memory (maximum resident set) of load against the tool's listing,
#   its floor. Goal: load <= 16 MiB.
# Usage: bench-fbinst.sh NATIVE_BUILD_DIR [ROUNDS [ARCHIVE]]
set -euo pipefail
build=$(realpath "$1")
rounds=${2:-7}
tool="$build/fbinst/fbinst"
archive=$(realpath "${3:-$build/bench/bench-archive.fba}")
out="$build/bench/fbinst"
rm -rf "$out" && mkdir -p "$out/disks"
export FBINST_DISKS="$out/disks"
image="$out/disks/hd1.img"
baseline="$out/dd.img"

hdd="format --extended 105m --force --fat32 --align --primary 8m"
raw="format --raw --force"
steps=("$hdd" "load $archive" "pack" "$raw")
names=(format load pack restore)

fresh() { rm -f "$1"; truncate -s 16G "$1"; }
now() { date +%s.%N; }
# run STEP: the tool on the image
run() { "$tool" '(hd1)' $1 >/dev/null; }

# Bytes each step writes, from one untimed pass under strace.
fresh "$image"
declare -A written
for i in "${!steps[@]}"; do
  strace -f -qq -e trace=pwrite64 -o "$out/trace" "$tool" '(hd1)' ${steps[$i]} >/dev/null
  written[${names[$i]}]=$(grep -oP 'pwrite64\(.*\) = \K[0-9]+' "$out/trace" | paste -sd+ | bc)
  if [ "${names[$i]}" = pack ]; then
    # The layout's fields, read back from the disk as the last make left it.
    le() { od -An -tu$2 -j $(( $1 )) -N$2 "$image" | tr -d ' '; }
    part=233472
    reserved=$(le "part * 512 + 14" 2) fat=$(le "part * 512 + 36" 4) cluster=$(le "part * 512 + 13" 1)
    esp=167936
    esp_fat=$(le "esp * 512 + 22" 2) esp_cluster=$(( $(le "esp * 512 + 13" 1) * 512 ))
    esp_metadata=$(( (2 * esp_fat + 32) * 512 ))
    make_fat_min=$(( (1 + 1 + 6 + 2 * fat + cluster) * 512 + 512 + esp_metadata ))
  fi
done
le() { od -An -tu$2 -j $(( $1 )) -N$2 "$image" | tr -d ' '; }
fat=$(le "2048 * 512 + 36" 4) cluster=$(le "2048 * 512 + 13" 1)
restore_min=$(( (1 + 1 + 6 + 2 * fat + cluster) * 512 ))

# load's least: the core image, the boot files as ustar, the EFI system
# partition's files and metadata (a cluster for each directory), kept code,
# index, record
tar_bytes=1024 core=0 entries=0 esp_bytes=$esp_metadata
declare -A esp_directories=()
while read -r size name; do
  entries=$((entries + 1))
  case $name in
    core.img) core=$(( (size + 511) / 512 * 512 )) ;;
    mbr.bin) ;;
    esp/*)
      esp_bytes=$(( esp_bytes + (size + esp_cluster - 1) / esp_cluster * esp_cluster ))
      directory=${name#esp/}
      while [ "${directory%/*}" != "$directory" ]; do
        directory=${directory%/*}
        esp_directories[$directory]=1
      done ;;
    *) tar_bytes=$(( tar_bytes + 512 + (size + 511) / 512 * 512 )) ;;
  esac
done < <(python3 - "$archive" <<'PY'
import struct, sys
with open(sys.argv[1], 'rb') as f:
    head = f.read(32)
    count = struct.unpack_from('<I', head, 16)[0]
    for i in range(count):
        e = f.read(128)
        print(struct.unpack_from('<Q', e, 0x70)[0], e[:100].rstrip(b'\0').decode())
PY
)
esp_bytes=$(( esp_bytes + ${#esp_directories[@]} * esp_cluster ))
load_min=$(( core + tar_bytes + esp_bytes + 512 + (32 + 128 * entries + 511) / 512 * 512 + 512 ))
declare -A least=([format]=$make_fat_min [load]=$load_min [pack]=512 [restore]=$restore_min)
for name in "${names[@]}"; do
  printf 'bytes written, %s: %d against the layout'"'"'s least %d, ratio %.4f (goal <= 1.02)\n' \
    "$name" "${written[$name]}" "${least[$name]}" "$(echo "${written[$name]} / ${least[$name]}" | bc -l)"
done

# stats FILE: min median max of the numbers in it
stats() { sort -g "$1" | awk '{ v[NR] = $1 } END { printf "%.3f/%.3f/%.3f", v[1], v[int((NR + 1) / 2)], v[NR] }'; }

for name in "${names[@]}"; do : >"$out/ratio.$name"; : >"$out/tool.$name"; : >"$out/dd.$name"; done
for _ in $(seq "$rounds"); do
  fresh "$image"
  fresh "$baseline"
  sync
  for i in "${!steps[@]}"; do
    name=${names[$i]}
    start=$(now); run "${steps[$i]}"; end=$(now)
    tool_s=$(echo "$end - $start" | bc -l)
    blocks=$(( (written[$name] + 1048575) / 1048576 ))
    start=$(now)
    source=/dev/zero
    [ "$name" = load ] && source=$archive  # the same bytes, read as the tool reads them
    dd if="$source" of="$baseline" bs=1M count=$blocks conv=notrunc,fsync status=none
    end=$(now)
    dd_s=$(echo "$end - $start" | bc -l)
    echo "$tool_s" >>"$out/tool.$name"
    echo "$dd_s" >>"$out/dd.$name"
    echo "$tool_s / $dd_s" | bc -l >>"$out/ratio.$name"
  done
done
for name in "${names[@]}"; do
  printf 'wall time, %s: tool %s s, dd %s s (min/median/max of %d rounds); median ratio %s (goal <= 1.2)\n' \
    "$name" "$(stats "$out/tool.$name")" "$(stats "$out/dd.$name")" "$rounds" \
    "$(stats "$out/ratio.$name" | cut -d/ -f2)"
done

fresh "$image"
run "$hdd"
peak_load=$(/usr/bin/time -f %M "$tool" '(hd1)' load "$archive" 2>&1 >/dev/null | tail -1)
peak_list=$(/usr/bin/time -f %M "$tool" -l 2>&1 >/dev/null | tail -1)
printf 'peak memory loading %d bytes: %.1f MiB (goal <= 16 MiB); the listing, its floor: %.1f MiB\n' \
  "$(stat -c %s "$archive")" "$(echo "$peak_load / 1024" | bc -l)" "$(echo "$peak_list / 1024" | bc -l)"
rm -rf "$out/disks" "$baseline"
