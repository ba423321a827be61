#!/bin/bash
# The real program's sound, heard through SDL's disk audio driver in a real X
# server: once the window is active the ambient loop and the music play; a
# click on the title starts a duel with the duel-start cue; the player's first
# strike brings the first sword swing; M silences everything. kz_audio_check compares the written output with the recordings.
# Then, with no audio driver at all, the program starts, plays a duel
# silently and closes with exit code 0.
exe=$1
check=$2
assets=$3
E2E_SCREENS=$4
source "$(dirname "$0")/lib.sh"
e2e_start_x

# ---- With sound -------------------------------------------------------------------
raw="$E2E_TMP/audio.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" SDL_VIDEODRIVER=x11 KZ_TRACE_DIALOGS=1 \
    "$exe" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
E2E_PID=$!
wid=$(e2e_find_window '^Kesselzorn$') || e2e_fail "no window titled Kesselzorn"
xdotool windowactivate --sync "$wid" || e2e_fail "cannot activate the window"
sleep 1.5                                  # the title, with the loops playing
xdotool mousemove --window "$wid" 640 400 click 1
sleep 1.5                                  # the duel begins with its cue
xdotool click 1                            # a body strike, far from the CPU: only its swing sounds
sleep 1.0
xdotool key m
sleep 1.5                                  # muted: silence
e2e_screenshot "$wid" audio_muted.png
xdotool key alt+F4
e2e_expect_exit 0
[ -s "$raw" ] || e2e_fail "the disk audio driver wrote nothing"
"$check" "$raw" "$assets" || e2e_fail "the program's sound output is not what it should be"

# ---- Without any audio device -------------------------------------------------------
SDL_AUDIODRIVER=kz-no-such-driver SDL_VIDEODRIVER=x11 KZ_TRACE_DIALOGS=1 \
    "$exe" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
E2E_PID=$!
wid=$(e2e_find_window '^Kesselzorn$') || e2e_fail "without audio: no window"
xdotool windowactivate --sync "$wid" || e2e_fail "without audio: cannot activate the window"
sleep 0.5
xdotool mousemove --window "$wid" 640 400 click 1   # start a duel
sleep 0.3
for step in 1 2 3 4 5 6; do                        # walk toward the CPU and strike
    xdotool mousemove_relative -- 120 0
    sleep 0.15
    xdotool click 1
    sleep 0.25
done
xdotool click 3
sleep 0.5
kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "without audio: the program ended during the duel"
e2e_screenshot "$wid" audio_silent_duel.png
xdotool key alt+F4
e2e_expect_exit 0
e2e_log "audio: all checks passed"
