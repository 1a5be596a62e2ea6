#!/usr/bin/env bash
# Benchmark: time from process start until the main dialog is visible, with
# the start-up update check, against the bare main-dialog template shown by
# the same framework, alternating in one run: offline (the server's port
# closed: the download fails at once) and online (a loopback server that
# answers at once with the built-in version). The program is the build for
# the tests' update server, reached as the HTTP proxy.
# Usage: bench-update-startup.sh WIN32_BUILD_DIR
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$(realpath "$1")
export BENCH_BUILD=$build BENCH_SCRIPTS=$here
"$here/../tests/e2e/with-update-server.sh" bash -c '
  set -euo pipefail
  winpath() { echo "Z:${1//\//\\}"; }
  printf "[Version]\r\nVer=21\r\n" >"$UPDATE_SERVER_DIR/version.ini"
  closed_port=$(python3 -c "import socket; s = socket.socket(); s.bind((\"127.0.0.1\", 0)); print(s.getsockname()[1])")
  measure() {  # LABEL PROXY_PORT GOAL
    http_proxy="http://127.0.0.1:$2" "$BENCH_SCRIPTS/wine-test.sh" "$BENCH_BUILD/wine" \
      "$BENCH_BUILD/bench/startup/startup_bench.exe" 21 \
      "$(winpath "$BENCH_BUILD/tests/e2e/OrnakUSB_update_test.exe")" \
      "$(winpath "$BENCH_BUILD/bench/startup/minimal_dialog.exe")" |
      tr -d "\r" | sed "s/^/update check $1: /; s/\$/ (goal: ratio <= $3)/"
  }
  measure offline "$closed_port" 1.3
  measure online "$(cat "$UPDATE_SERVER_DIR/port")" 1.6
'
