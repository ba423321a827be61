#!/bin/bash
# The real program where it meets a hostile outside world, a fresh process each
# time under one X server:
# - a sound server that accepts the connection and never answers (no audio
#   driver named): the title still shows promptly and Alt+F4 ends with 0;
# - another client destroys the game's window: the game ends at once with a
#   message and exit code 1;
# - SIGTERM on the title, with the menu open, with a message box open, in a
#   duel, paused and minimised: the game ends promptly with exit code 0; and
#   during start-up, while the images load: it ends within a second, silently;
# - started with its standard error closed (descriptor 2 free for the display's
#   socket), it still writes its trace safely (nowhere) and ends with 0;
# - F11 fullscreen hides the menu strip; F10 shows the menu over the picture.
exe=$1
E2E_SCREENS=$2
source "$(dirname "$0")/lib.sh"
e2e_require python3
e2e_start_x
SERVER_PID=""
trap 'kill $SERVER_PID 2>/dev/null; e2e_cleanup' EXIT

# Starts the program with extra environment settings ($@), the trace on.
start() {
    env KZ_TRACE_DIALOGS=1 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$@" "$exe" >"$E2E_TMP/stdout" \
        2>"$E2E_TMP/stderr" &
    E2E_PID=$!
}
# The window of the started program, activated, with its menu laid out (the title shows).
title_window() {
    local wid
    wid=$(e2e_find_window '^Kesselzorn$') || e2e_fail "$1: no window"
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1
    e2e_wait_trace "menu bar item 2" 20 || e2e_fail "$1: the title did not show"
    echo "$wid"
}
now() { date +%s.%N; }
seconds_since() { awk -v to="$(now)" -v from="$1" 'BEGIN { printf "%.2f", to - from }'; }
# Waits up to $2 seconds for the program to end with exit code $1; prints the time it took.
expect_prompt_exit() {
    local expected=$1 limit=$2 what=$3 from code
    from=$(now)
    e2e_wait_for "! kill -0 $E2E_PID" "$limit" || e2e_fail "$what: still running after ${limit}s"
    wait "$E2E_PID"
    code=$?
    E2E_PID=""
    [ "$code" -eq "$expected" ] || e2e_fail "$what: exit code $code, expected $expected"
    e2e_log "$what: exit $code after $(seconds_since "$from")s"
}

# ---- A sound server that never answers ----------------------------------------------------
python3 -c '
import socket, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(16)
held = []
while True:
    held.append(server.accept()[0])  # accepted, and never a byte in answer
' "$E2E_TMP/pulse" &
SERVER_PID=$!
e2e_wait_for "[ -S '$E2E_TMP/pulse' ]" 5 || e2e_fail "the silent sound server did not start"
from=$(now)
env -u SDL_AUDIODRIVER PULSE_SERVER="unix:$E2E_TMP/pulse" KZ_TRACE_DIALOGS=1 SDL_VIDEODRIVER=x11 "$exe" \
    >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
E2E_PID=$!
wid=$(title_window "silent sound server")
e2e_log "silent sound server: the title showed after $(seconds_since "$from")s"
xdotool key alt+F4
expect_prompt_exit 0 10 "silent sound server, Alt+F4"
kill "$SERVER_PID" 2>/dev/null
SERVER_PID=""

# ---- The window destroyed by another client ---------------------------------------------------
start
wid=$(title_window "window destroyed")
xdotool windowclose "$wid"
expect_prompt_exit 1 5 "window destroyed from outside"
grep -q "window was closed by another program" "$E2E_TMP/stderr" ||
    e2e_fail "no clear message after the window was destroyed: $(tail -n 3 "$E2E_TMP/stderr")"

# ---- SIGTERM in every state ---------------------------------------------------------------------
for state in title menu box duel paused minimised; do
    start
    wid=$(title_window "SIGTERM $state")
    case $state in
        menu)
            xdotool key F10
            e2e_wait_trace "menu enter" || e2e_fail "F10 did not open the menu"
            ;;
        box)
            read -r hx hy < <(e2e_bar_item_centre "Anleitung und Infos")
            xdotool mousemove --window "$wid" "$hx" "$hy" click 1
            e2e_wait_trace "message box text=" || e2e_fail "the Help box did not open"
            ;;
        duel | paused)
            xdotool mousemove --window "$wid" 640 400 click 1
            sleep 0.5
            [ "$state" = paused ] && xdotool key Escape && sleep 0.5
            ;;
        minimised)
            xdotool windowminimize --sync "$wid"
            sleep 0.5
            ;;
    esac
    kill -TERM "$E2E_PID"
    expect_prompt_exit 0 3 "SIGTERM $state"
done

# ---- SIGTERM during start-up ---------------------------------------------------------------------
# 0.1 s after the start the images are still loading (or the signal handlers are
# not even set up, when the default action ends the process): either way it ends at once.
start
sleep 0.1
kill -TERM "$E2E_PID"
from=$(now)
e2e_wait_for "! kill -0 $E2E_PID" 1 || e2e_fail "SIGTERM during start-up: still running after 1s"
wait "$E2E_PID"
code=$?
E2E_PID=""
[ "$code" -eq 0 ] || [ "$code" -eq 143 ] || e2e_fail "SIGTERM during start-up: exit code $code, expected 0 (or 143 before the handlers)"
! grep -q "kesselzorn:" "$E2E_TMP/stderr" || e2e_fail "SIGTERM during start-up: $(grep kesselzorn: "$E2E_TMP/stderr" | head -n 2)"
e2e_log "SIGTERM during start-up: exit $code after $(seconds_since "$from")s"

# ---- Closed standard streams ----------------------------------------------------------------------
env KZ_TRACE_DIALOGS=1 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$exe" >/dev/null 2>&- &
E2E_PID=$!
wid=$(e2e_find_window '^Kesselzorn$') || e2e_fail "no window with the standard streams closed"
xdotool windowactivate --sync "$wid"
sleep 1
for _ in 1 2 3; do  # each opening and closing writes trace lines to the closed stderr
    xdotool key F10 && sleep 0.2 && xdotool key Escape && sleep 0.2
done
kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended with its standard streams closed"
xdotool windowactivate --sync "$wid" key alt+F4
expect_prompt_exit 0 10 "standard streams closed, Alt+F4"

# ---- Fullscreen without the menu strip ------------------------------------------------------------
start
wid=$(title_window "fullscreen")
sleep 0.5
[ "$(e2e_pixel "$wid" 1000 5)" = "#F3F3F3" ] || e2e_fail "no menu strip in the window"
xdotool key F11
e2e_wait_for "[ \$(e2e_window_width $wid) -eq 1920 ]" 5 || e2e_fail "F11 did not make the window fill the screen"
sleep 0.7
e2e_screenshot "$wid" fullscreen_title.png
[ "$(e2e_pixel "$wid" 1000 5)" != "#F3F3F3" ] || e2e_fail "the menu strip shows in fullscreen"
xdotool key F10
e2e_wait_trace "menu enter" || e2e_fail "F10 did not open the menu in fullscreen"
sleep 0.5
e2e_screenshot "$wid" fullscreen_menu.png
[ "$(e2e_pixel "$wid" 1000 5)" = "#F3F3F3" ] || e2e_fail "the menu does not show over the picture in fullscreen"
xdotool key Escape
e2e_wait_trace "menu exit" || e2e_fail "Esc did not close the menu"
sleep 0.5
[ "$(e2e_pixel "$wid" 1000 5)" != "#F3F3F3" ] || e2e_fail "the menu strip stayed after the menu closed"
xdotool key F11
e2e_wait_for "[ \$(e2e_window_width $wid) -eq 1280 ]" 5 || e2e_fail "F11 again did not restore the window"
sleep 0.5
[ "$(e2e_pixel "$wid" 1000 5)" = "#F3F3F3" ] || e2e_fail "the menu strip did not come back with the window"
xdotool key alt+F4
expect_prompt_exit 0 10 "fullscreen, Alt+F4"
e2e_log "hostile conditions: all checks passed"
