#!/usr/bin/env bash
# Installs what Quillforge needs to build, run and test (Debian 12), then
# configures and builds into build/. Sourced by run.sh and test.sh.
set -euo pipefail

# What the IDE needs to build and run (./run.sh installs only these) ...
QF_RUN_PACKAGES=(
  cmake g++ make pkg-config dpkg-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libqscintilla2-qt6-dev qt6-translations-l10n libpcre2-dev
  libssl-dev
  fp-compiler fp-docs gdb
  binutils-mingw-w64-x86-64 cpp
  fonts-liberation fonts-dejavu xterm
)
# ... and what the tests, the benchmarks and the screenshots add (./test.sh).
QF_TEST_PACKAGES=(
  fpc-source
  xvfb xauth x11-apps imagemagick xdotool openbox
  file desktop-file-utils appstream lintian
  python3 poppler-utils libreoffice-writer-nogui
  texlive-latex-base texlive-latex-recommended lmodern
  dbus-daemon at-spi2-core
)
# ... and what the fuzzers add (scripts/fuzz.sh): clang with its libFuzzer
# and sanitizer run-times.
QF_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# Installs the packages of the given lists (names of the arrays above) that
# are missing.
qf_install_missing() {
  local missing=() wanted=() list pkg
  for list in "$@"; do
    eval "wanted+=(\"\${${list}[@]}\")"
  done
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Builds the given targets, or everything (tests and benchmarks included)
# when none is given.
qf_build() {
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$root/build" -j"$(nproc)" --target "$@"
  else
    cmake --build "$root/build" -j"$(nproc)"
  fi
}
