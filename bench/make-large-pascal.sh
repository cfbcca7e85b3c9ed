#!/usr/bin/env bash
# Usage: bench/make-large-pascal.sh OUT.pas [MEGABYTES] [FOLDERS]
# Writes a large Pascal file made of the Free Pascal sources that Debian's
# fpc-source package installs (real code: units, include files, comments),
# cut at a line end once it reaches MEGABYTES (default 10). FOLDERS are the
# source folders whose files are taken, in path order (default "rtl
# packages"); the search cases use "compiler rtl packages", whose code names
# resultdef thousands of times.
set -euo pipefail
out="${1:?usage: $0 OUT.pas [MEGABYTES]}"
limit=$(( ${2:-10} * 1024 * 1024 ))
src=$(ls -d /usr/share/fpcsrc/*/ 2>/dev/null | sort -V | tail -1)
[ -n "$src" ] || { echo "fpc-source is not installed (/usr/share/fpcsrc)" >&2; exit 1; }
: > "$out"
folders=()
for folder in ${3:-rtl packages}; do folders+=("$src/$folder"); done
find "${folders[@]}" -type f \( -name '*.pp' -o -name '*.pas' -o -name '*.inc' \) -size -400k | sort |
while read -r f; do
  cat "$f" >> "$out"
  [ "$(stat -c %s "$out")" -ge "$limit" ] && break
done || true
# Cut at the last line end before the limit.
head -c "$limit" "$out" | sed '$d' > "$out.tmp" && mv "$out.tmp" "$out"
echo "$out: $(stat -c %s "$out") bytes, $(wc -l < "$out") lines"
