#!/usr/bin/env bash
# Usage: fetch-source.sh WORKDIR PATCH...
# Lays out in WORKDIR/source the Debian source of the installed QScintilla
# (libqscintilla2-qt6-dev), Debian's own patches applied, then each PATCH in
# the order given.
#
# The source comes through a private apt configuration under WORKDIR: its only
# entry is one deb-src line made from an entry of the system's own apt sources
# (same URI, suite and components; tried in the order the system lists them).
# The system's sources, lists and caches are never written. dpkg-source checks
# the downloaded files against the .dsc, whose own checksum apt checked against
# the signed index.
#
# Cached: the download stays in WORKDIR/download, and the tree is laid out
# again only when the installed version or a PATCH changes. Prints the path of
# the tree on success; on failure prints one line saying why (details in
# WORKDIR/fetch.log) and exits non-zero.
set -uo pipefail

work="${1:?usage: $0 WORKDIR PATCH...}"
shift
[ $# -gt 0 ] || { echo "usage: $0 WORKDIR PATCH..."; exit 1; }
patch_files=("$@")
mkdir -p "$work" || { echo "cannot create $work"; exit 1; }
work="$(cd "$work" && pwd)"
log="$work/fetch.log"
: > "$log"

fail() {
  echo "$1"
  exit 1
}

for tool in dpkg-query dpkg-source apt-get patch sha256sum; do
  command -v "$tool" >/dev/null || fail "$tool is missing (Debian: dpkg-dev, patch, apt)"
done
read -r package version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' libqscintilla2-qt6-dev 2>/dev/null)
[ -n "${version:-}" ] || fail "libqscintilla2-qt6-dev is not installed"

stamp="$version $(cat "${patch_files[@]}" | sha256sum | cut -d' ' -f1)"
if [ -f "$work/source.stamp" ] && [ "$(cat "$work/source.stamp")" = "$stamp" ] && [ -d "$work/source/src" ]; then
  echo "$work/source"
  exit 0
fi

# File names in the archive carry the version without its epoch.
dsc="$work/download/${package}_${version#*:}.dsc"

# Each enabled "deb" or "deb-src" entry of the system's sources, as
# "[options] URI SUITE COMPONENTS..." lines: one-line .list files and deb822
# .sources files alike. A deb822 Signed-By naming a key file is kept; an
# embedded key cannot go on one line and is left to apt's trusted keys.
system_entries() {
  local files=()
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list; do [ -f "$f" ] && files+=("$f"); done
  for f in "${files[@]}"; do
    sed -e 's/#.*//' "$f" | awk '$1 == "deb" || $1 == "deb-src" { $1 = ""; sub(/^ +/, ""); print }'
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush(   n, s, i, u, j, opts) {
        if (types ~ /(^| )deb(-src)?( |$)/ && enabled !~ /^(no|false|0)$/ && uris != "" && suites != "") {
          opts = signedby ~ /^\// ? "[signed-by=" signedby "] " : ""
          n = split(uris, u, " "); s = split(suites, su, " ")
          for (i = 1; i <= n; i++) for (j = 1; j <= s; j++) print opts u[i] " " su[j] " " components
        }
        types = uris = suites = components = signedby = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { next }  # a continuation line (an embedded key)
      {
        key = tolower($1); sub(/:.*/, "", key)
        value = $0; sub(/^[^:]*:[ \t]*/, "", value); sub(/[ \t]+$/, "", value)
        if (key == "types") types = value
        else if (key == "uris") uris = value
        else if (key == "suites") suites = value
        else if (key == "components") components = value
        else if (key == "signed-by") signedby = value
        else if (key == "enabled") enabled = tolower(value)
      }
      END { flush() }
    ' "$f"
  done
}

download() {
  local apt="$work/apt" entry
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$work/download"
  local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
  while read -r entry; do
    [ -n "$entry" ] || continue
    echo "deb-src $entry" > "$apt/sources.list"
    echo "== deb-src $entry" >> "$log"
    rm -rf "$apt/lists"/* && mkdir -p "$apt/lists/partial"
    apt-get "${options[@]}" -q update >> "$log" 2>&1 || continue
    (cd "$work/download" && apt-get "${options[@]}" -q source --download-only "$package=$version") >> "$log" 2>&1 \
      && [ -f "$dsc" ] && return 0
  done < <(system_entries | awk '!seen[$0]++')
  return 1
}

if [ ! -f "$dsc" ]; then
  download || fail "the source of $package $version could not be downloaded from the system's apt sources"
fi

rm -rf "$work/source" "$work/source.stamp"
dpkg-source --no-copy -x "$dsc" "$work/source" >> "$log" 2>&1 \
  || fail "the source of $package $version did not extract (checksums?)"
for patch_file in "${patch_files[@]}"; do
  echo "== $patch_file" >> "$log"
  patch -d "$work/source" -p1 --forward --batch < "$patch_file" >> "$log" 2>&1 \
    || fail "$(basename "$patch_file") does not apply to $package $version"
done
echo "$stamp" > "$work/source.stamp"
echo "$work/source"
