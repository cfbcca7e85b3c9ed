#!/usr/bin/env bash
# Builds every libFuzzer target with clang into build-fuzz/ and runs each one
# for SECONDS (default 600) on a working copy of its seed corpus
# (fuzz/corpus/NAME, which stays as committed); one line per fuzzer says how
# long it ran, how many inputs it tried and whether it stopped on a fault. A
# fault leaves its input as build-fuzz/findings/NAME/crash-*; exits non-zero
# when any fuzzer found one. Names given as arguments pick fuzzers.
#   scripts/fuzz.sh                 every fuzzer, 10 minutes each
#   SECONDS_EACH=60 scripts/fuzz.sh fuzz_regex
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
qf_install_missing QF_RUN_PACKAGES QF_TEST_PACKAGES QF_FUZZ_PACKAGES
seconds=${SECONDS_EACH:-600}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQF_PATCHED_QSCINTILLA=OFF >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for source in fuzz/fuzz_*.cpp; do names+=("$(basename "$source" .cpp)"); done
fi
cmake --build build-fuzz -j"$(nproc)" --target "${names[@]}"
status=0
for name in "${names[@]}"; do
    work=build-fuzz/corpus/$name findings=build-fuzz/findings/$name log=build-fuzz/logs/$name.log
    mkdir -p "$work" "$findings" "$(dirname "$log")"
    cp -n fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
    if build-fuzz/program/"$name" "$work" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$findings"/ -print_final_stats=1 >"$log" 2>&1; then
        verdict=clean
    else
        verdict="FAULT (see $log and $findings)"
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
    echo "$name: ${runs:-?} inputs in ${took:-?} s, $verdict"
done
exit $status
