#!/bin/bash
# Runs every libFuzzer target of a fuzz build for a bounded time, FUZZ_JOBS
# targets at a time (default 1; each target is one process on one core).
#
#   run.sh FUZZ_BUILD_DIR SECONDS_PER_TARGET ASSET_DIR [FINDINGS_DIR]
#
# The window procedure's target gets twice the time, plus a minute for its
# start-up (it creates the game's window, which decodes every image under the
# sanitizers' instrumentation).
# Each target starts from a scratch corpus: its seeds from seeds/, the minimised
# corpus that long runs keep in corpus/ (long.sh) and, for the sound and picture
# targets, some of the game's own recordings and pictures. A
# crash, leak, timeout or broken invariant fails the run; the input that caused
# it is kept in FINDINGS_DIR (default: FUZZ_BUILD_DIR/findings) for replaying:
#   FUZZ_BUILD_DIR/tests/fuzz/kz_fuzz_TARGET FINDINGS_DIR/TARGET-crash-...
set -u
build=$1
seconds=$2
assets=$3
findings=${4:-$build/findings}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$here/../sanitizer/lsan.supp:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

for target in wave sprite_sheet raw_input window_proc; do
    [ -x "$build/tests/fuzz/kz_fuzz_$target" ] || { echo "fuzz: $build/tests/fuzz/kz_fuzz_$target is missing" >&2; exit 2; }
done

# fuzz TARGET: one target's run; its line of the table goes to $scratch/TARGET.result,
# what explains a failure to $scratch/TARGET.why.
fuzz() {
    local target=$1 program=$build/tests/fuzz/kz_fuzz_$1 corpus log total code runs size result max_len
    corpus=$scratch/$target
    mkdir -p "$corpus"
    cp "$here/seeds/$target/"* "$corpus/"
    [ -d "$here/corpus/$target" ] && cp "$here/corpus/$target/"* "$corpus/" 2>/dev/null  # the best inputs so far
    case $target in
        wave) cp "$assets/204_hit.wav" "$assets/202_swing_a.wav" "$assets/210_cpu_hurt_a.wav" "$corpus/" ;;
        sprite_sheet) cp "$assets/icon_16.png" "$assets/icon_48.png" "$assets/drop.png" "$corpus/" ;;
    esac
    max_len=4096
    [ "$target" = wave ] || [ "$target" = sprite_sheet ] && max_len=65536
    log=$scratch/$target.log
    total=$seconds
    [ "$target" = window_proc ] && total=$((seconds * 2 + 60))
    "$program" -max_total_time="$total" -timeout=120 -rss_limit_mb=4096 -max_len=$max_len \
        -print_final_stats=1 -artifact_prefix="$findings/$target-" "$corpus" >"$log" 2>&1
    code=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n1)
    size=$(ls "$corpus" | wc -l)
    if [ "$code" -eq 0 ]; then
        result=clean
    else
        result="FAILED (exit $code)"
        grep -E 'ERROR|runtime error|broken|SUMMARY|Test unit written' "$log" | head -n 12 >"$scratch/$target.why"
    fi
    printf '%-14s %10s %8s %s\n' "$target" "${runs:-?}" "$size" "$result" >"$scratch/$target.result"
}

# The longest run (the window procedure's) starts first.
for target in window_proc wave sprite_sheet raw_input; do
    while [ "$(jobs -rp | wc -l)" -ge "${FUZZ_JOBS:-1}" ]; do wait -n; done
    fuzz "$target" &
done
wait

failed=0
printf '%-14s %10s %8s %s\n' target executions corpus result
for target in wave sprite_sheet raw_input window_proc; do
    cat "$scratch/$target.result" 2>/dev/null || echo "$target: no result"
    grep -q ' clean$' "$scratch/$target.result" 2>/dev/null || failed=1
    [ -s "$scratch/$target.why" ] && cat "$scratch/$target.why" >&2
done
exit $failed
