#!/bin/bash
# Long fuzzing, outside CI (make fuzz-long): every named target at once at low
# priority, for SECONDS each; TARGET:N runs N processes (cores) on one shared
# corpus (each picks up what the others find), so a target reaches its goal
# N times sooner. Executions are summed over a target's processes.
#
#   long.sh FUZZ_BUILD_DIR SECONDS ASSET_DIR [TARGET[:N]...]
#
# Each target starts from the repository's corpus (corpus/TARGET), its seeds and,
# for the sound and picture targets, some of the game's own files. Its working
# corpus and log stay in FUZZ_BUILD_DIR/long/, so a stopped run can go on from
# where it was. At the end each corpus is minimised (-merge=1) back into
# corpus/TARGET, so the next run starts from the best inputs found so far, and a
# line per target gives executions and coverage (edges) at start and end. A run
# stopped early (SIGTERM to a fuzzer) still minimises what it found. A
# crash, leak, timeout or broken invariant is kept in FUZZ_BUILD_DIR/long/findings
# and fails the run.
set -u
build=$1
seconds=$2
assets=$3
shift 3
targets=${*:-wave sprite_sheet raw_input window_proc}
here=$(cd "$(dirname "$0")" && pwd)
work=$build/long
findings=$work/findings
mkdir -p "$findings" "$here/corpus"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$here/../sanitizer/lsan.supp:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

max_len_of() { case $1 in wave | sprite_sheet) echo 65536 ;; *) echo 4096 ;; esac; }

for entry in $targets; do
    target=${entry%%:*}
    workers=1
    [ "$entry" != "$target" ] && workers=${entry#*:}
    program=$build/tests/fuzz/kz_fuzz_$target
    [ -x "$program" ] || { echo "fuzz-long: $program is missing" >&2; exit 2; }
    corpus=$work/$target
    mkdir -p "$corpus"
    cp -n "$here/seeds/$target/"* "$corpus/"
    [ -d "$here/corpus/$target" ] && cp -n "$here/corpus/$target/"* "$corpus/" 2>/dev/null
    case $target in
        wave) cp -n "$assets/204_hit.wav" "$assets/202_swing_a.wav" "$assets/210_cpu_hurt_a.wav" "$corpus/" ;;
        sprite_sheet) cp -n "$assets/icon_16.png" "$assets/icon_48.png" "$assets/drop.png" "$corpus/" ;;
    esac
    rm -f "$work/$target".*.log "$work/$target".*.pid
    for ((n = 1; n <= workers; n++)); do
        nice -n 10 "$program" -max_total_time="$seconds" -timeout=120 -rss_limit_mb=4096 \
            -max_len="$(max_len_of "$target")" -print_final_stats=1 -artifact_prefix="$findings/$target-" \
            "$corpus" >"$work/$target.$n.log" 2>&1 &
        echo $! >"$work/$target.$n.pid"
    done
done

failed=0
printf '%-14s %12s %10s %10s %8s %s\n' target executions 'cov start' 'cov end' corpus result
for entry in $targets; do
    target=${entry%%:*}
    runs=0 first='' last=0 result=clean
    for pid_file in "$work/$target".*.pid; do
        wait "$(cat "$pid_file")"
        code=$?
        log=${pid_file%.pid}.log
        n=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n1)
        runs=$((runs + ${n:-0}))
        start=$(grep -m1 -o 'INITED cov: [0-9]*' "$log" | grep -o '[0-9]*$')
        [ -z "$first" ] && first=$start
        end=$(grep -o 'cov: [0-9]*' "$log" | tail -n1 | grep -o '[0-9]*$')
        [ "${end:-0}" -gt "$last" ] && last=$end
        if [ "$code" -eq 72 ]; then
            [ "$result" = clean ] && result="stopped early (interrupted)"  # libFuzzer's exit code after SIGINT or SIGTERM
        elif [ "$code" -ne 0 ]; then
            result="FAILED (exit $code)"
            failed=1
            grep -E 'ERROR|runtime error|broken|SUMMARY|Test unit written' "$log" | head -n 12 >&2
        fi
    done
    # Minimise into the repository's corpus: the fewest inputs that keep all coverage.
    minimised=$work/$target.min
    rm -rf "$minimised" && mkdir -p "$minimised"
    if "$build/tests/fuzz/kz_fuzz_$target" -merge=1 -max_len="$(max_len_of "$target")" "$minimised" \
        "$work/$target" >"$work/$target.merge.log" 2>&1; then
        rm -rf "$here/corpus/$target" && mv "$minimised" "$here/corpus/$target"
    fi
    size=$(ls "$here/corpus/$target" 2>/dev/null | wc -l)
    printf '%-14s %12s %10s %10s %8s %s\n' "$target" "$runs" "${first:-?}" "$last" "$size" "$result"
done
exit $failed
