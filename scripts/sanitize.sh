#!/usr/bin/env bash
# Builds Quillforge with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (apart from build/) and runs every test under them; exits
# non-zero on a failing test or on any sanitizer report, which stops the test
# that made it. Extra arguments go to ctest (say -R or -E to pick tests).
#
# Leaks are not checked yet (detect_leaks=0): Qt's and the fontconfig's
# process-lifetime allocations would need suppressions of their own first.
# strict_string_checks stays off: with it, libxkbcommon-x11's strndup over a
# reply Qt's X connection hands it at start-up is reported in every test that
# opens an X display (a library's, not ours).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
qf_install_missing QF_RUN_PACKAGES QF_TEST_PACKAGES
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQF_SANITIZERS=ON >/dev/null
cmake --build build-sanitize -j"$(nproc)"
cd build-sanitize
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 900 "$@"
