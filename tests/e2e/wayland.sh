#!/bin/bash
# The real program on SDL's Wayland driver, with no X server anywhere: a headless
# sway (wlroots; XWayland off) is the compositor, grim takes screenshots through
# its screencopy protocol, wtype types through its virtual-keyboard protocol and
# kz_wl_pointer moves and clicks through its virtual-pointer protocol, and swaymsg
# closes the window as a desktop's close button does (xdg_toplevel.close).
# Checked: the window maps as a native xdg-shell toplevel and draws the title with
# its menu strip; the menu works by keyboard and Help shows its box, which Enter
# closes; a click starts a duel, in which the game locks the pointer
# (pointer-constraints) and walks its fighter on relative motion (relative-pointer);
# closing the window ends the game with exit code 0. The protocol traffic is read
# from WAYLAND_DEBUG.
exe=$1
play_check=$2
pointer=$3
E2E_SCREENS=$4
source "$(dirname "$0")/lib.sh"
e2e_require sway swaymsg grim wtype jq setpriv

# sway will not run as root: as root, it runs as nobody (the program and the tools,
# still root, may use its sockets all the same).
runtime="$E2E_TMP/runtime"
mkdir -m 700 "$runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chmod 711 "$E2E_TMP"
    chown nobody: "$runtime"
    as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
fi
cat >"$E2E_TMP/sway.conf" <<'EOF'
xwayland disable
output HEADLESS-1 resolution 1920x1080 position 0 0
for_window [title=".*"] floating enable
default_border none
default_floating_border none
seat * pointer_constraint enable
EOF
# (sway 1.7 grants pointer locks only to seats its configuration names)
chmod 644 "$E2E_TMP/sway.conf"
env -i PATH=/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 "${as_user[@]}" sway -c "$E2E_TMP/sway.conf" >"$E2E_TMP/sway.log" 2>&1 &
E2E_WM_PID=$!  # the compositor is the window manager here; lib.sh's cleanup ends it
e2e_wait_for "ls '$runtime' | grep -q '^wayland-[0-9]*\$' && ls '$runtime' | grep -q '^sway-ipc'" 10 ||
    { cat "$E2E_TMP/sway.log" >&2; e2e_fail "sway did not start"; }
export XDG_RUNTIME_DIR="$runtime"
WAYLAND_DISPLAY=$(ls "$runtime" | grep '^wayland-[0-9]*$' | head -n1)
SWAYSOCK=$(ls "$runtime"/sway-ipc*)
export WAYLAND_DISPLAY SWAYSOCK
unset DISPLAY

# What the compositor offers of the protocols the game uses.
if command -v wayland-info >/dev/null 2>&1; then
    for protocol in xdg_wm_base zwp_relative_pointer_manager_v1 zwp_pointer_constraints_v1; do
        if wayland-info 2>/dev/null | grep -q "'$protocol'"; then e2e_log "compositor offers $protocol"
        else e2e_log "compositor lacks $protocol"; fi
    done
fi

# Under the sanitizers, leaks are left to the X11 runs: SDL presents through Mesa's GL
# driver on Wayland, which keeps allocations until it is unloaded at exit, after which
# LeakSanitizer can no longer name their library to suppress them. Memory errors count here too.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
WAYLAND_DEBUG=client SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy KZ_TRACE_DIALOGS=1 "$exe" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
E2E_PID=$!

# The window with the title $1 (a jq regular expression): "x y width height shell".
window_of() {
    swaymsg -t get_tree 2>/dev/null | jq -r --arg title "$1" --argjson pid "$E2E_PID" \
        '.. | objects | select(.pid? == $pid and (.name // "" | test($title))) |
         "\(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height) \(.shell)"' | head -n1
}
# Saves the screen area of window $1 (a window_of line) as $2 in the screenshot folder.
grab() {
    local x y w h
    read -r x y w h _ <<<"$1"
    mkdir -p "$E2E_SCREENS"
    grim -g "$x,$y ${w}x$h" "$E2E_SCREENS/$2"
}

e2e_wait_for "[ -n \"\$(window_of '^Kesselzorn\$')\" ]" 8 || e2e_fail "no window titled Kesselzorn"
e2e_wait_trace "menu bar item 2" || e2e_fail "no menu bar"
sleep 1
main=$(window_of '^Kesselzorn$')
read -r _ _ width height shell <<<"$main"
[ "$shell" = xdg_shell ] || e2e_fail "the window is a $shell window, not a native Wayland one"
[ "$width" -eq 1280 ] || e2e_fail "window width $width, expected 1280"
strip=$((height - 720))
[ "$strip" -ge 18 ] && [ "$strip" -le 40 ] || e2e_fail "window height $height: no 1280x720 client area below a menu bar"
grab "$main" wayland_title.png || e2e_fail "grim could not take a screenshot"
title=$("$play_check" facts "$E2E_SCREENS/wayland_title.png" "$strip")
e2e_log "title: $title"
case "$title" in phase=title*) ;; *) e2e_fail "the title is not on screen" ;; esac
menu_bar=$(convert "$E2E_SCREENS/wayland_title.png" -crop 1x1+1000+5 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n1)
[ "$menu_bar" = "#F3F3F3" ] || e2e_fail "the menu strip is not drawn ($menu_bar)"

# The menu by keyboard (one wtype run for each use: its keyboard exists only while it
# runs, and the menu closes when the keyboard goes away). F10 opens it on "CPU-Stufe",
# Down drops the list, Enter takes level 1 (a slow opponent for the duel below).
wtype -s 500 -k F10 -s 300 -k Down -s 300 -k Return -s 500
e2e_wait_trace "menu enter" || e2e_fail "F10 did not open the menu"
e2e_wait_trace "menu command 41001" || e2e_fail "Down and Enter on the menu did not choose CPU level 1"
# F10, Right to Help, Enter shows its box.
wtype -s 500 -k F10 -s 300 -k Right -s 300 -k Return -s 500
e2e_wait_trace "menu command 41010" || e2e_fail "Right and Enter on the menu did not choose Help"
e2e_wait_trace 'message box caption="Kesselzorn  |  Anleitung und Spielinfos"' || e2e_fail "no Help box"
e2e_wait_for "[ -n \"\$(window_of 'Anleitung und Spielinfos')\" ]" 10 || e2e_fail "the Help box did not map"
sleep 0.5
grab "$(window_of 'Anleitung und Spielinfos')" wayland_help_box.png
wtype -s 500 -k Return -s 300
e2e_wait_trace "message box closed" || e2e_fail "Enter did not close the Help box"

# A click on "DUELL BEGINNEN" starts a duel; the mouse then walks the fighter. The game
# counts as active only with keyboard focus, so a keyboard is there meanwhile (wtype
# idling); the game pauses when it goes away.
read -r x y _ <<<"$main"
wtype -s 8000 &
keyboard=$!
# One virtual pointer for it all: the game's lock holds only while that pointer lives.
"$pointer" sleep 800 to $((x + 640)) $((y + strip + 647)) sleep 300 click left sleep 1500 \
    by 30 0 sleep 80 by 30 0 sleep 80 by 30 0 sleep 80 by 30 0 sleep 80 by 30 0 sleep 80 by 30 0 sleep 600 &
mouse=$!
wait "$mouse" || e2e_fail "kz_wl_pointer failed"
grab "$main" wayland_duel.png
after=$("$play_check" facts "$E2E_SCREENS/wayland_duel.png" "$strip")
wait "$keyboard"
case "$after" in phase=duel*) ;; *) e2e_fail "a click on the start button started no duel: $after" ;; esac
grep -q 'zwp_pointer_constraints_v1@[0-9]*\.lock_pointer(' "$E2E_TMP/stderr" || e2e_fail "the duel did not lock the pointer"
grep -q 'zwp_relative_pointer_v1@[0-9]*\.relative_motion(' "$E2E_TMP/stderr" || e2e_fail "no relative motion reached the game"
# The fighter starts the duel where it stands on the title.
teal_x() { sed -E 's/.*teal_x=([0-9.]+).*/\1/' <<<"$1"; }
e2e_log "the fighter walked from x=$(teal_x "$title") to x=$(teal_x "$after")"
awk -v a="$(teal_x "$title")" -v b="$(teal_x "$after")" 'BEGIN { exit !(b > a + 8) }' ||
    e2e_fail "moving the mouse right did not walk the fighter right: $after"
grep -q 'zwp_locked_pointer_v1@[0-9]*\.locked()' "$E2E_TMP/stderr" || e2e_fail "the compositor did not lock the pointer"

# Closing through the compositor, as the window's close button does.
swaymsg "[pid=$E2E_PID title=\"^Kesselzorn\$\"] kill" >/dev/null || e2e_fail "swaymsg could not close the window"
e2e_expect_exit 0
e2e_log "wayland: all checks passed"
