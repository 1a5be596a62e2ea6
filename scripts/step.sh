#!/usr/bin/env bash
# Runs one step of a make target with its whole output in a log file and
# prints one line for it: what it was, how long it took, the log's path on
# failure. A failure's diagnostics follow in full; only the build tools'
# progress lines are left out.
# Usage: step.sh "WHAT" LOG COMMAND [ARGS...]
set -uo pipefail
what=$1 log=$2
shift 2
mkdir -p "$(dirname "$log")"

started=$SECONDS
printf '%-34s' "$what"
"$@" >"$log" 2>&1
status=$?
took="$((SECONDS - started)) s"
if [ "$status" -eq 0 ]; then
  echo "ok ($took)"
  exit 0
fi
echo "FAILED ($took), log: $log"
grep -v -E '^\[ *[0-9]+%\] |^g?make\[[0-9]+\]: (Entering|Leaving) directory' "$log"
exit "$status"
