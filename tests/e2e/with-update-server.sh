#!/usr/bin/env bash
# Runs a command beside the test's update server (update_server.py) on a
# free loopback port; the command finds the server's folder (its controls,
# port and logs) in UPDATE_SERVER_DIR. The server ends with the command.
# Usage: with-update-server.sh COMMAND [ARGS...]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
export UPDATE_SERVER_DIR=$(mktemp -d /tmp/ornak-update.XXXXXX)
/usr/bin/python3 "$here/update_server.py" "$UPDATE_SERVER_DIR" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; rm -rf "$UPDATE_SERVER_DIR"' EXIT
for _ in $(seq 200); do
  [ -f "$UPDATE_SERVER_DIR/port" ] && break
  kill -0 "$server_pid" 2>/dev/null || { echo "the update server did not start" >&2; exit 1; }
  sleep 0.05
done
[ -f "$UPDATE_SERVER_DIR/port" ] || { echo "the update server did not listen" >&2; exit 1; }
"$@"
