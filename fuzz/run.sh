#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer, leak detection, the C++ library's checked
# access) and runs each over its seed corpus, for a bounded time or a
# number of executions:
#   gif_splitter_fuzz        the GIF frame splitter (seeds in fuzz/corpus)
#   script_composition_fuzz  tool listing, selection and temp directory to
#                            the job script the controller writes
# Inputs found go to build/fuzz/<target>/corpus, crashes to
# build/fuzz/<target>/; the seeds in fuzz/corpus stay as they are.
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
  clang++ "${flags[@]}" "${includes[@]}" "$@" -o "$out/$name/$name"
}

# run_target NAME MAX_LEN [SEED_DIR]
run_target() {
  local name=$1 max_len=$2; shift 2
  echo "== $name"
  "$out/$name/$name" "${limit[@]}" -max_len="$max_len" -timeout=10 \
    -artifact_prefix="$out/$name/" -print_final_stats=1 "$out/$name/corpus" "$@"
}

includes=(-I"$root/picture")
build_target gif_splitter_fuzz "$root/picture/gif_stream_view.cpp" "$root/fuzz/gif_splitter_fuzz.cpp"

includes=(-I"$root" -I"$root/core")
build_target script_composition_fuzz \
  "$root"/core/{preparation_controller,target_listing,job_script,batch_text,device_token}.cpp \
  "$root/fuzz/script_composition_fuzz.cpp"

run_target gif_splitter_fuzz 8192 "$root/fuzz/corpus"
run_target script_composition_fuzz 4096
