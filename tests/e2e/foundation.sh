#!/bin/bash
# The real program in a real X server: it opens a window titled "Kesselzorn"
# with a 1280 by 720 client area below the menu bar; the menu opens with F10 and
# with a click; Help shows its box with the exact caption and text and OK closes
# it; Alt+F4 closes the window with exit code 0.
exe=$1
E2E_SCREENS=$2
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_program "$exe"

wid=$(e2e_find_window '^Kesselzorn$') || e2e_fail "no window titled Kesselzorn"
width=$(e2e_window_width "$wid")
height=$(e2e_window_height "$wid")
strip=$((height - 720))
[ "$width" -eq 1280 ] || e2e_fail "window width $width, expected 1280"
[ "$strip" -ge 18 ] && [ "$strip" -le 40 ] || e2e_fail "window height $height: no 1280x720 client area below a menu bar"
xprop -id "$wid" WM_CLASS | grep -q '"kesselzorn"' || e2e_fail "the X11 window class is not kesselzorn"
xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (128 x 128)' || e2e_fail "the window has no 128-pixel icon"
xdotool windowactivate --sync "$wid" || e2e_fail "cannot activate the window"
e2e_wait_trace "menu bar item 2" || e2e_fail "no menu bar"
sleep 1
e2e_screenshot "$wid" window.png
[ "$(e2e_pixel "$wid" 1000 5)" = "#F3F3F3" ] || e2e_fail "the menu bar is not drawn"

# The menu by keyboard: F10 opens it, Esc closes it.
xdotool key F10
e2e_wait_trace "menu enter" || e2e_fail "F10 did not open the menu"
sleep 0.3
e2e_screenshot "$wid" menu_f10.png
xdotool key Escape
e2e_wait_trace "menu exit" || e2e_fail "Esc did not close the menu"

# The menu by mouse: a click on "CPU-Stufe" drops its list down; Esc twice closes it.
read -r cx cy < <(e2e_bar_item_centre "CPU-Stufe")
xdotool mousemove --window "$wid" "$cx" "$cy" click 1
e2e_wait_trace "menu popup item 4" || e2e_fail "a click did not open the CPU-Stufe list"
sleep 0.3
e2e_screenshot "$wid" menu_click.png
xdotool key Escape Escape
e2e_wait_for "[ \$(e2e_trace_count 'menu exit') -ge 2 ]" 5 || e2e_fail "the list did not close"

# Help: the box's title is the caption; the trace carries caption and text exactly.
read -r hx hy < <(e2e_bar_item_centre "Anleitung und Infos")
xdotool mousemove --window "$wid" "$hx" "$hy" click 1
e2e_wait_trace "menu command 41010" || e2e_fail "Help was not chosen"
box=$(e2e_find_window '^Kesselzorn  \|  Anleitung und Spielinfos$') || e2e_fail "no box with the Help caption"
caption='Kesselzorn  |  Anleitung und Spielinfos'
e2e_wait_trace "message box caption=\"$caption\"" || e2e_fail "the box caption differs"
lines=(
    "Maus seitlich bewegen: laufen. Nach oben: springen. Nach unten: ducken."
    "Schräg nach oben: seitlich springen. Schräg nach unten: rollen."
    ""
    "Linksklick: Oberkörper. Rechtsklick: Beine. Radklick: Kopf."
    "Links und rechts zugleich: Drehhieb. Rad drehen: parieren."
    ""
    "Die Karaffen sammeln den verursachten Schaden pro Runde. Treffer und Paraden füllen die Jubelherzen. Die Kampfuhr zählt nur während des Duells."
    ""
    "Esc: Pause oder weiterspielen. M: Gesamtton. B: Musik."
    "Die Gegnerstärke lässt sich unter CPU-Stufe von 1 bis 5 einstellen."
)
text=""
for i in "${!lines[@]}"; do
    [ "$i" -gt 0 ] && text+='\n'
    text+="${lines[$i]}"
done
e2e_wait_trace "message box text=\"$text\"" || e2e_fail "the Help text differs"
sleep 0.5
e2e_screenshot "$box" help_box.png

# OK closes the box.
bw=$(e2e_window_width "$box")
bh=$(e2e_window_height "$box")
xdotool mousemove --window "$box" $((bw - 60)) $((bh - 26)) click 1
e2e_wait_trace "message box closed" || e2e_fail "OK did not close the box"

xdotool windowactivate --sync "$wid"
xdotool key alt+F4
e2e_expect_exit 0
e2e_log "foundation: all checks passed"
