#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test, in three stages:
#  1. normal: the optimised build; headless tests under the offscreen
#     platform, real-window tests under their own Xvfb with a window manager.
#  2. sanitize: the whole project built with AddressSanitizer and
#     UndefinedBehaviorSanitizer (build-asan), the whole test suite run there;
#     any report (memory error, undefined behaviour, leak) fails the test.
#  3. fuzz: the libFuzzer targets built with clang (build-fuzz) and run for a
#     bounded time each from the hostile and compatibility corpora as seeds;
#     any finding fails.
# Every stage runs even when an earlier one failed; the script exits non-zero
# if any failed. QUIRO_TEST_STAGES="normal sanitize fuzz" picks the stages;
# QUIRO_FUZZ_SECONDS (default 120) is each fuzz target's run time.
# Arguments go to the normal stage's ctest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
stages=${QUIRO_TEST_STAGES:-normal sanitize fuzz}
fuzz_seconds=${QUIRO_FUZZ_SECONDS:-120}

stage_normal() {
    "$top/tools/install-deps.sh"
    cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$top/build" -j"$(nproc)"
    cd "$top/build"
    ctest --output-on-failure -j"$(nproc)" "$@"
}

stage_sanitize() {
    "$top/tools/install-deps.sh"
    # halt_on_error and abort_on_error turn every report into a failed test;
    # the leak check runs at every exit. The suppressions name only leaks
    # inside system libraries (fontconfig), never our code.
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:check_initialization_order=1"
    export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
    cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUIRO_SANITIZE=ON -DQUIRO_BUILD_BENCH=OFF
    cmake --build "$top/build-asan" -j"$(nproc)"
    cd "$top/build-asan"
    # The real-window tests wait for the window manager with fixed time-outs;
    # they run after the others, one at a time, so the slower instrumented
    # tests beside them cannot starve them.
    local status=0
    ctest --output-on-failure -j"$(nproc)" -LE xvfb || status=$?
    ctest --output-on-failure -L xvfb || status=$?
    return $status
}

stage_fuzz() {
    "$top/tools/install-deps.sh"
    CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIRO_FUZZ=ON -DQUIRO_BUILD_BENCH=OFF
    cmake --build "$top/build-fuzz" -j"$(nproc)" --target fuzz_partload fuzz_bmpdecoder fuzz_design \
        fuzz_deflate
    local work="$top/build-fuzz/fuzzing"
    rm -rf "$work"
    mkdir -p "$work/seeds" "$work/findings"
    python3 "$top/tools/make_hostile_bmps.py" --valid "$work/seeds"
    # BMP files as real tools write them (Debian's Python has Pillow).
    /usr/bin/python3 "$top/tools/make_compat_bmps.py" "$work/seeds"
    # Designs, valid and broken, as files and inside PNG pictures.
    mkdir -p "$work/design-seeds"
    python3 "$top/tools/make_design_seeds.py" "$work/design-seeds"
    # PNG rows for the DEFLATE encoder, checked against zlib.
    mkdir -p "$work/deflate-seeds"
    python3 "$top/tools/make_deflate_seeds.py" "$work/deflate-seeds"
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
    export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
    # Readable stacks in a finding (llvm-14 has the symbolizer).
    if [[ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]]; then
        export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
    fi
    local target
    for target in fuzz_partload fuzz_bmpdecoder fuzz_design fuzz_deflate; do
        mkdir -p "$work/$target"
        local seeds="$work/seeds"
        [[ $target == fuzz_design ]] && seeds="$work/design-seeds"
        [[ $target == fuzz_deflate ]] && seeds="$work/deflate-seeds"
        echo "== $target for ${fuzz_seconds} s"
        # New inputs go to the first folder; the seeds stay as they are. A
        # crash, a report, a 10 s input or 2 GB of memory ends the run with a
        # non-zero status and leaves the input in findings/.
        "$top/build-fuzz/tests/$(fuzz_dir "$target")/$target" \
            -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$work/findings/$target-" \
            "$work/$target" "$seeds" 2>&1 | grep -v '^#[0-9]*[[:space:]]*\(NEW\|REDUCE\|pulse\)'
        if compgen -G "$work/findings/$target-*" >/dev/null; then
            echo "$target: findings in $work/findings" >&2
            return 1
        fi
    done
}

fuzz_dir() {
    case "$1" in
        fuzz_partload) echo hardening ;;
        fuzz_bmpdecoder) echo bmp ;;
        fuzz_design) echo design ;;
        fuzz_deflate) echo output ;;
    esac
}

failed=()
timings=()
for stage in $stages; do
    echo "######## stage $stage"
    start=$SECONDS
    set +e
    (set -euo pipefail; "stage_$stage" "$@")
    status=$?
    set -e
    timings+=("$(printf '%-9s %4d s  %s' "$stage" $((SECONDS - start)) \
        "$([[ $status -eq 0 ]] && echo passed || echo "FAILED ($status)")")")
    [[ $status -eq 0 ]] || failed+=("$stage")
done

echo "######## stage timings"
printf '%s\n' "${timings[@]}"
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "failed stages: ${failed[*]}"
    exit 1
fi
