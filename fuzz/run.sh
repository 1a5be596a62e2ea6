#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer, leak detection, the C++ library's checked
# access) and runs each over its seed corpus, for a bounded time or a
# number of executions:
#   gif_splitter_fuzz        the GIF frame splitter (seeds in fuzz/corpus)
#   script_composition_fuzz  tool listing, selection and temp directory to
#                            the job script the controller writes
#   archive_reader_fuzz      the formatting tool's archive check (seeds in
#                            fuzz/corpus-archive)
# Inputs found go to build/fuzz/<target>/corpus, crashes to
# build/fuzz/<target>/; the seeds in fuzz/corpus stay as they are. The
# targets are built and run side by side; each prints one line, a last line
# sums them up. libFuzzer's output goes to build/fuzz/<target>/run.log, and
# a crash report is printed in full.
# Usage: fuzz/run.sh [SECONDS]     each target for SECONDS (default 300)
#        fuzz/run.sh --runs N      each target for N executions
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--runs" ]; then
  limit=(-runs="$2")
else
  limit=(-max_total_time="${1:-300}")
fi
out="$root/build/fuzz"
flags=(-std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -D_GLIBCXX_ASSERTIONS -Wall -Wextra -Werror)

# build_target NAME SOURCES... (include folders come from $includes)
build_target() {
  local name=$1; shift
  mkdir -p "$out/$name/corpus"
  "$root/scripts/step.sh" "build $name" "$out/$name/build.log" \
    clang++ "${flags[@]}" "${includes[@]}" "$@" -o "$out/$name/$name"
}

# run_target NAME MAX_LEN [SEED_DIR]
run_target() {
  local name=$1 max_len=$2; shift 2
  local log="$out/$name/run.log" status=0
  "$out/$name/$name" "${limit[@]}" -max_len="$max_len" -timeout=10 \
    -artifact_prefix="$out/$name/" -print_final_stats=1 "$out/$name/corpus" "$@" \
    >"$log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$log")
  if [ "$status" -eq 0 ]; then
    printf '%-34s%s, no failure; log: %s\n' "fuzz $name" "${runs:-done}" "${log#"$root"/}"
    return 0
  fi
  printf '%-34s%s; log: %s\n' "fuzz $name" "FAILED" "${log#"$root"/}"
  grep -v -E '^#[0-9]+' "$log"  # the report without the progress lines
  return "$status"
}

# side_by_side COMMAND...: each argument a command, all run at once; their
# outputs follow in the order given, and the status is the first failure's.
side_by_side() {
  local command pids=() status=0 i
  for command in "$@"; do
    eval "$command" >"$out/side-by-side.$((${#pids[@]}))" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || { [ "$status" -ne 0 ] || status=$?; }
    cat "$out/side-by-side.$i"
    rm -f "$out/side-by-side.$i"
  done
  return "$status"
}

build_gif_splitter() {
  includes=(-I"$root/picture")
  build_target gif_splitter_fuzz "$root/picture/gif_stream_view.cpp" "$root/fuzz/gif_splitter_fuzz.cpp"
}
build_script_composition() {
  includes=(-I"$root" -I"$root/core")
  build_target script_composition_fuzz \
    "$root"/core/{preparation_controller,target_listing,job_script,batch_text,device_token}.cpp \
    "$root"/core/{disk_expectation,tool_interface}.cpp \
    "$root/fuzz/script_composition_fuzz.cpp"
}
build_archive_reader() {
  includes=(-I"$root" -I"$root/fbinst")
  build_target archive_reader_fuzz \
    "$root"/fbinst/{archive_reader,archive_format,crc32}.cpp "$root/fuzz/archive_reader_fuzz.cpp"
}

# The targets are built and run side by side; the tier's line sums them up.
mkdir -p "$out"
started=$SECONDS
status=0
side_by_side build_gif_splitter build_script_composition build_archive_reader || status=$?
if [ "$status" -eq 0 ]; then
  side_by_side "run_target gif_splitter_fuzz 8192 '$root/fuzz/corpus'" \
               "run_target script_composition_fuzz 4096" \
               "run_target archive_reader_fuzz 4096 '$root/fuzz/corpus-archive'" || status=$?
fi
if [ "$status" -eq 0 ]; then
  runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$out"/*/run.log | paste -sd+ | bc)
  printf '%-34s%s\n' "fuzz tier" "no failure in $runs runs; $((SECONDS - started)) s"
else
  printf '%-34s%s\n' "fuzz tier" "FAILED; $((SECONDS - started)) s"
fi
exit "$status"
