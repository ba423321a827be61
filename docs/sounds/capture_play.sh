#!/bin/bash
# Plays the real game for a while and counts clipped samples in what it sent
# to the sound card: the game under a private X server (tests/e2e/lib.sh), its
# sound written by SDL's disk audio driver, driven by xdotool with random
# movement, strikes of every button and the wheel, and a click on the start
# button every few seconds so that duels, closing sequences and rematches keep
# coming. Prints the seconds recorded, the samples at full scale (the clip)
# and how many reached past the mixer's limiter knee.
#   docs/sounds/capture_play.sh [BUILD_DIR] [SECONDS] [RAW_OUT]
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
seconds=${2:-600}
E2E_SCREENS=$(mktemp -d)
source "$here/../../tests/e2e/lib.sh"
e2e_start_x
raw=${3:-$E2E_TMP/play.raw}
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" SDL_VIDEODRIVER=x11 "$build/kesselzorn" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
E2E_PID=$!
wid=$(e2e_find_window '^Kesselzorn$') || e2e_fail "no window titled Kesselzorn"
xdotool windowactivate --sync "$wid"
sleep 2
# The start button (and the result panel's rematch) in window pixels: the
# picture is 1280x720 under the menu bar.
strip=$(($(e2e_window_height "$wid") - 720))
start_x=640 start_y=$((644 + strip))
RANDOM=7
end=$((SECONDS + seconds))
while [ $SECONDS -lt $end ]; do
    # Back in the picture each time, so no click lands on the menu bar or the
    # desktop (either would stop the play: a menu, or the pause of lost focus).
    xdotool windowactivate "$wid" 2>/dev/null
    xdotool mousemove --window "$wid" 640 $((400 + strip))
    if [ $((RANDOM % 12)) -eq 0 ]; then
        xdotool mousemove --window "$wid" $start_x $start_y click 1
        sleep 0.3
        continue
    fi
    dx=$((RANDOM % 41 - 14)) dy=$((RANDOM % 21 - 10))  # a little more often towards the CPU
    for i in 1 2 3 4; do xdotool mousemove_relative -- $dx $dy; sleep 0.015; done
    case $((RANDOM % 6)) in
        0) xdotool click 1 ;; 1) xdotool click 3 ;; 2) xdotool click 2 ;;
        3) xdotool click 4 ;; 4) xdotool mousedown 1 mousedown 3; sleep 0.05; xdotool mouseup 1 mouseup 3 ;;
        *) ;;
    esac
    sleep 0.$((RANDOM % 3 + 1))
done
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null; E2E_PID=""
python3 - "$raw" <<'PY'
import sys, array
a = array.array('h'); a.frombytes(open(sys.argv[1], 'rb').read())
knee = 24576
print("seconds %.1f" % (len(a) / 22050))
print("samples at full scale (+32767 or -32768): %d" % sum(1 for v in a if v in (32767, -32768)))
print("samples past the limiter's knee (|s| > %d): %d" % (knee, sum(1 for v in a if abs(v) > knee)))
print("peak: %d" % max(max(a), -min(a)))
PY
