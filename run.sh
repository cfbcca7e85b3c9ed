#!/usr/bin/env bash
# Installs what is missing, builds Quillforge into build/ and starts it.
# Arguments are passed on to the IDE (the first names a file to open).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
qf_install_missing
qf_build
exec build/program/quillforge "$@"
