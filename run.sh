#!/usr/bin/env bash
# Installs what is missing, builds Quillforge into build/ and starts it.
# Arguments are passed on to the IDE (the first names a file to open).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
qf_install_missing QF_RUN_PACKAGES
# Only what the IDE runs from: the executable, its language files and brcc32.
qf_build quillforge quillforge_lang brcc32
exec build/program/quillforge "$@"
