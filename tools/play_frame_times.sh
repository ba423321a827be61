#!/bin/bash
# A long play run for measuring frame times and peak memory: the game at a
# 1920x1080 client area (or the size given) under a private Xvfb with openbox,
# driven by xdotool (duels started and fought with random strikes and moves,
# closing sequences waited out, the window resized now and then), with
# KZ_FRAME_TIMES recording every frame. At the end it prints the game's peak
# resident memory (VmHWM).
#
#   tools/play_frame_times.sh GAME SECONDS OUT.txt [WIDTHxHEIGHT]
#   tools/frame_times.py OUT.txt
set -u
exe=$1 seconds=${2:-300} out=${3:-frame_times.txt} client=${4:-1920x1080}
width=${client%x*} height=${client#*x}
tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 $((width + 640))x$((height + 520))x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$tmp/display")"
unset WAYLAND_DISPLAY
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm=$!
sleep 1
KZ_FRAME_TIMES="$out" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "$exe" >"$tmp/stdout" 2>"$tmp/stderr" &
game=$!
trap 'kill $game $wm $xvfb 2>/dev/null; wait $game $wm $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kesselzorn$' | head -n1)
[ -n "$wid" ] || { echo "no game window" >&2; exit 1; }
strip=$(( $(xwininfo -id "$wid" | awk '/Height:/ {print $2}') - 720 ))  # the menu strip
size() { xdotool windowsize --sync "$wid" "$1" $(($2 + strip)) 2>/dev/null || xdotool windowsize "$wid" "$1" $(($2 + strip)); }
size "$width" "$height"
xdotool windowmove "$wid" 0 0 windowactivate --sync "$wid"
sleep 2
start=$(date +%s)
next_resize=40
while [ $(( $(date +%s) - start )) -lt "$seconds" ]; do
    elapsed=$(( $(date +%s) - start ))
    if [ "$elapsed" -ge "$next_resize" ]; then  # a few seconds small, then back
        size 1280 720; sleep 3; size "$width" "$height"
        next_resize=$((next_resize + 60))
    fi
    # The start button, the rematch click, or a strike in a duel.
    xdotool mousemove --window "$wid" $((width / 2)) $((strip + height * 478 / 540)) click 1
    for _ in $(seq 8); do
        case $((RANDOM % 6)) in
            0) xdotool click 1 ;;
            1) xdotool click 3 ;;
            2) xdotool click 2 ;;
            3) xdotool click 4 ;;
            *) xdotool mousemove_relative -- $((RANDOM % 81 - 40)) $((RANDOM % 41 - 20)) ;;
        esac
        sleep 0.1
    done
done
kill -0 "$game" 2>/dev/null || { echo "the game ended early" >&2; tail "$tmp/stderr" >&2; exit 1; }
awk '/^VmHWM/ {printf "peak resident memory (VmHWM): %.1f MiB\n", $2 / 1024}' "/proc/$game/status"
xdotool key --window "$wid" alt+F4 2>/dev/null
