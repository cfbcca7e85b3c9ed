#!/usr/bin/env bash
# Usage: bench/crash-recovery.sh [RUNS]   (RUNS defaults to 20)
# Runs the crash test (tests/program/tst_crashrecovery: type into a named and
# an untitled document, SIGKILL, start again, recover, save, compare the bytes)
# RUNS times and prints how many runs recovered both documents byte for byte.
# Build it first: cmake --build build --target program_tst_crashrecovery
set -uo pipefail
runs="${1:-20}"
root="$(cd "$(dirname "$0")/.." && pwd)"
test="$root/build/tests/program_tst_crashrecovery"
[ -x "$test" ] || { echo "build first: $test is missing" >&2; exit 1; }

recovered=0
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
for run in $(seq 1 "$runs"); do
  if QT_QPA_PLATFORM=offscreen "$test" >"$log" 2>&1; then
    recovered=$((recovered + 1))
  else
    echo "run $run failed:" >&2
    grep -E "FAIL|Loc:" "$log" >&2
  fi
done
echo "crash recovery: $recovered of $runs runs recovered both documents byte for byte"
[ "$recovered" -eq "$runs" ]
