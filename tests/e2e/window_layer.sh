#!/bin/bash
# The windowing layer under a real X server, through a small probe program:
# window size below the menu strip, the menu by F10 and by clicks, the radio
# check's command, a message box closed by Enter, Alt+F4 ending with exit code 0.
probe=$1
E2E_SCREENS=$2
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_program "$probe"

wid=$(e2e_find_window '^Kesselzorn Probe$') || e2e_fail "the probe window did not appear"
width=$(e2e_window_width "$wid")
height=$(e2e_window_height "$wid")
strip=$((height - 720))
[ "$width" -eq 1280 ] || e2e_fail "window width $width, expected 1280"
[ "$strip" -ge 18 ] && [ "$strip" -le 40 ] || e2e_fail "window height $height: no room for the menu strip above 720"
xdotool windowactivate --sync "$wid" || e2e_fail "cannot activate the window"
e2e_wait_trace "menu bar item 1" || e2e_fail "no menu layout in the trace"
sleep 0.5
e2e_screenshot "$wid" probe_window.png
[ "$(e2e_pixel "$wid" 600 5)" = "#F3F3F3" ] || e2e_fail "the menu strip is not drawn (pixel $(e2e_pixel "$wid" 600 5))"

# F10, Right, Enter: the second item's command; the probe answers with a box.
xdotool key F10
e2e_wait_trace "menu enter" || e2e_fail "F10 did not open the menu"
xdotool key Right Return
e2e_wait_trace "menu command 41010" || e2e_fail "Enter on the highlighted item did not send its command"
box=$(e2e_find_window 'Probe  \|  Box') || e2e_fail "the message box did not appear"
e2e_wait_trace 'message box text="Erste Zeile mit Umlauten: äöü ß\n\nDritte Zeile."' || e2e_fail "box text differs"
sleep 0.3
e2e_screenshot "$box" probe_box.png
xdotool key Return
e2e_wait_trace "message box closed" || e2e_fail "Enter did not close the box"

# A click on the popup title, then on its last item.
read -r cx cy < <(e2e_bar_item_centre "CPU-Stufe")
xdotool mousemove --window "$wid" "$cx" "$cy" click 1
e2e_wait_trace "menu popup item 4" || e2e_fail "a click did not open the drop-down"
read -r px py < <(e2e_popup_item_centre "5   Endgegner vom Dienst")
xdotool mousemove --window "$wid" "$px" "$py"
sleep 0.3
e2e_screenshot "$wid" probe_popup.png
xdotool click 1
e2e_wait_trace "menu command 41005" || e2e_fail "a click on the item did not send its command"

# The cursor clip grabs the pointer: relative motion arrives as relative raw
# packets (as it does without the clip); the middle button arrives as a raw packet and as WM_MBUTTONDOWN.
xdotool windowactivate --sync "$wid"
xdotool mousemove --window "$wid" 640 400
xdotool key c
e2e_wait_for "grep -q 'probe: clip on' '$E2E_TMP/stdout'" 5 || e2e_fail "the probe did not clip"
sleep 0.3
xdotool mousemove_relative -- 15 -7
e2e_wait_for "grep -q 'probe: raw flags=0 buttons=0 x=15 y=-7' '$E2E_TMP/stdout'" 5 ||
    e2e_fail "no relative raw packet of 15,-7 while clipped: $(grep 'raw' "$E2E_TMP/stdout" | tail -n 3)"
xdotool click 2
e2e_wait_for "grep -q 'probe: raw flags=0 buttons=16 ' '$E2E_TMP/stdout'" 5 || e2e_fail "no raw middle-button packet"
e2e_wait_for "grep -q 'probe: message 0x0207 ' '$E2E_TMP/stdout'" 5 || e2e_fail "no WM_MBUTTONDOWN"
xdotool key c
e2e_wait_for "grep -q 'probe: clip off' '$E2E_TMP/stdout'" 5 || e2e_fail "the probe did not release the clip"
sleep 0.3
# Without the clip raw motion stays relative: the pointer's movement, never its desktop position.
before=$(grep -c 'probe: raw ' "$E2E_TMP/stdout")
xdotool mousemove --window "$wid" 300 300
e2e_wait_for "[ \$(grep -c 'probe: raw ' '$E2E_TMP/stdout') -gt $before ]" 5 || e2e_fail "no raw packet without the clip"
grep 'probe: raw ' "$E2E_TMP/stdout" | tail -n +$((before + 1)) | grep -q 'flags=1 ' &&
    e2e_fail "an absolute raw packet without the clip"

# F11: borderless fullscreen and back, seen by the program only as sizes.
xdotool windowactivate --sync "$wid"
xdotool key F11
e2e_wait_for "[ \$(e2e_window_width $wid) -eq 1920 ]" 5 || e2e_fail "F11 did not make the window fill the screen"
xdotool key F11
e2e_wait_for "[ \$(e2e_window_width $wid) -eq 1280 ]" 5 || e2e_fail "F11 again did not restore the window"
[ "$(e2e_window_height "$wid")" -eq "$height" ] || e2e_fail "the window came back at another height"

# A request about a window that has just gone away: logged, and the program goes on.
xdotool key x
e2e_wait_for "grep -q 'probe: provoked an X error' '$E2E_TMP/stdout'" 5 || e2e_fail "the probe did not survive an X error"
grep -q 'X error 3 on request 25 .* ignored' "$E2E_TMP/stderr" || e2e_fail "the X error was not logged"

xdotool key alt+F4
e2e_expect_exit 0
e2e_log "window layer: all checks passed"
