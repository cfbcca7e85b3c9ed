#!/usr/bin/env bash
# Usage: bench/make-long-line.sh OUT.pas [MEGABYTES]
# Writes a Pascal program of about MEGABYTES (default 2) on one line, the
# shape of generated code: "i := i + N; " repeated with N counting up, so that
# no two statements are alike, between a program header and "end.", then one
# line break. The "longline" benchmark case opens it.
set -euo pipefail
out="${1:?usage: $0 OUT.pas [MEGABYTES]}"
limit=$(( ${2:-2} * 1024 * 1024 ))
awk -v limit="$limit" 'BEGIN {
  head = "program LongLine; var i: Integer; begin i := 0; "
  printf "%s", head
  size = length(head) + length("end.") + 1
  for (n = 1; ; n++) {
    statement = "i := i + " n "; "
    if (size + length(statement) > limit)
      break
    printf "%s", statement
    size += length(statement)
  }
  printf "end.\n"
}' > "$out"
echo "$out: $(stat -c %s "$out") bytes, $(wc -l < "$out") line"
