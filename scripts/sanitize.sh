#!/usr/bin/env bash
# Builds Quillforge with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (apart from build/) and runs every test under them; exits
# non-zero on a failing test or on any sanitizer report, which stops the test
# that made it. Extra arguments go to ctest (say -R or -E to pick tests).
# With --layers "pascal platform" as the first arguments, only those layers'
# tests are built and run (./test.sh runs the GUI-less bottom layers so).
#
# Leaks are checked (LeakSanitizer), with the libraries' own process-lifetime
# blocks suppressed in scripts/lsan.supp, each with its reason.
# strict_string_checks stays off: with it, libxkbcommon-x11's strndup over a
# reply Qt's X connection hands it at start-up is reported in every test that
# opens an X display (a library's, not ours).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
qf_install_missing QF_RUN_PACKAGES QF_TEST_PACKAGES
layers=""
if [ "${1:-}" = "--layers" ]; then
    layers=$2
    shift 2
fi
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQF_SANITIZERS=ON >/dev/null
if [ -n "$layers" ]; then
    pattern="^($(echo "$layers" | tr ' ' '|'))_tst_"
    mapfile -t targets < <(cmake --build build-sanitize --target help | sed -n 's/^\.\.\. //p' | grep -E "$pattern" | grep -v _autogen)
    cmake --build build-sanitize -j"$(nproc)" --target "${targets[@]}"
    set -- -R "$pattern" "$@"
else
    cmake --build build-sanitize -j"$(nproc)"
fi
cd build-sanitize
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/../scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 900 "$@"
