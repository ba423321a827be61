#!/usr/bin/env bash
# make test: the test build's whole suite, bounded fuzzing, and the whole suite
# again under the sanitizers, arranged to fit a two-core machine. The end-to-end
# tests (label e2e) mostly wait on a game running in real time, so compiling and
# fuzzing run beside them instead of after them, at idle priority (they get only
# the processor time the tests leave, so the game's timing is not disturbed):
#   1. the test build, then its unit tests on every core;
#   2. its end-to-end tests, while the fuzz and sanitizer builds compile;
#   3. the sanitized unit tests on every core;
#   4. the sanitized end-to-end tests, while the fuzz targets and the arena soak run.
# Work run beside is logged to a file and printed once it ends; any failure fails
# the whole run. SANITIZE=no leaves steps 3 and 4 (and the sanitizer build) out.
set -uo pipefail
: "${MAKE:=make}" "${JOBS:=$(nproc)}" "${SANITIZE:=yes}"
: "${TEST_DIR:=build/test}" "${SANITIZE_DIR:=build/sanitize}" "${SANITIZE_JOBS:=$JOBS}"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
failed=()

step() { echo "==== $* ($(date +%T))"; }
# beside NAME COMMAND...: runs the command at idle priority in the background.
idle=(nice -n 19)
chrt --idle 0 true 2>/dev/null && idle=(chrt --idle 0 nice -n 19)
beside() {
    local name=$1
    shift
    ("${idle[@]}" "$@" >"$logs/$name" 2>&1; echo $? >"$logs/$name.rc") &
}
# collect NAME: waits for it, prints its log, notes a failure.
collect() {
    wait
    for name in "$@"; do
        step "output of $name"
        cat "$logs/$name"
        [ "$(cat "$logs/$name.rc" 2>/dev/null)" = 0 ] || failed+=("$name")
    done
}
run() {  # run NAME COMMAND...: in the foreground
    local name=$1
    shift
    "$@" || failed+=("$name")
}

step "test build"
$MAKE --no-print-directory test-build || exit 1
step "unit tests"
run "unit tests" bash -c "cd '$TEST_DIR' && ctest --output-on-failure -j '$JOBS' -LE e2e"

step "end-to-end tests; the fuzz and sanitizer builds compile beside them"
builds=(fuzz-build)
[ "$SANITIZE" = no ] || builds+=(sanitize-build)
beside builds $MAKE --no-print-directory "${builds[@]}"
run "end-to-end tests" bash -c "cd '$TEST_DIR' && ctest --output-on-failure -L e2e"
collect builds
[ ${#failed[@]} -eq 0 ] || { echo "make test: FAILED: ${failed[*]}" >&2; exit 1; }

if [ "$SANITIZE" = no ]; then
    step "fuzzing"
    run fuzzing $MAKE --no-print-directory fuzz-run
else
    step "sanitized unit tests"
    run "sanitized unit tests" $MAKE --no-print-directory sanitize-unit
    step "sanitized end-to-end tests; the fuzz targets and the arena soak run beside them"
    beside fuzzing $MAKE --no-print-directory fuzz-run
    beside "arena soak" $MAKE --no-print-directory sanitize-soak
    run "sanitized end-to-end tests" $MAKE --no-print-directory sanitize-e2e
    collect fuzzing "arena soak"
fi
[ ${#failed[@]} -eq 0 ] || { echo "make test: FAILED: ${failed[*]}" >&2; exit 1; }
step "make test: everything passed"
