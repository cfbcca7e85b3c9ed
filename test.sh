#!/usr/bin/env bash
# Installs what is missing, builds Quillforge into build/ and runs every test
# headless. Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
qf_install_missing QF_RUN_PACKAGES QF_TEST_PACKAGES
qf_build
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
# The GUI-less bottom layers again, under AddressSanitizer and
# UndefinedBehaviorSanitizer (scripts/sanitize.sh runs the whole suite so).
cd ..
scripts/sanitize.sh --layers "pascal platform"
