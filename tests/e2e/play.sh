#!/bin/bash
# The whole game as a player meets it: the real program in a real X server with
# openbox, driven by xdotool, its sound written by SDL's disk audio driver.
#
#   play.sh KESSELZORN KZ_PLAY_CHECK ASSET_DIR SCREENSHOT_DIR
#
# Stages: the title; the sound switches B and M; the menu by F10 and by a click,
# the CPU level, Help and About; "DUELL BEGINNEN"; walking, jumping, ducking and
# rolling by relative motion; the left, right, middle and both buttons and the
# wheel; fighting until the duel ends; the closing sequence and the result panel;
# the rematch; Esc pause and resume; focus lost and regained; minimise and
# restore; the window at 800x900 and 1920x1000 with black bars, and back; the
# close with exit code 0; and in the recorded sound the loops, the switches and
# the cues of what happened. Every stage saves a screenshot (play_*.png) and is
# checked by coarse properties of the picture that kz_play_check measures.
exe=$1
check=$2
assets=$3
E2E_SCREENS=$4
mkdir -p "$E2E_SCREENS"
source "$(dirname "$0")/lib.sh"
e2e_require xmessage
e2e_start_x

STAGES=()
stage() {
    STAGES+=("$1")
    e2e_log "stage passed at $SECONDS s: $1"
}

# ---- Looking at the window ---------------------------------------------------------------
# look NAME: a screenshot play_NAME.png and its facts in F_phase, F_top_bar, ...
look() {
    local line key value
    line=$("$check" look "$wid" "$strip" "$E2E_SCREENS/play_$1.png") || true
    F_phase=hidden
    for pair in $line; do
        key=${pair%%=*}
        value=${pair#*=}
        printf -v "F_$key" '%s' "$value"
    done
    LAST_FACTS=$line
}
# wait_phase PHASE NAME [SECONDS]: looks until the picture shows PHASE.
wait_phase() {
    local want=$1 name=$2 limit=${3:-5} i=0
    while :; do
        look "$name"
        [ "$F_phase" = "$want" ] && return 0
        i=$((i + 1))
        [ "$i" -gt $((limit * 5)) ] && e2e_fail "$name: expected the $want picture, got: $LAST_FACTS"
        sleep 0.2
    done
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
differs() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !((a - b) > d || (b - a) > d) }'; }
# burst N MS COMMAND: a look, then COMMAND, then N looks MS apart; the facts,
# one line per look, go to $E2E_TMP/burst.
burst() { "$check" burst "$wid" "$strip" "$1" "$2" "$3" >"$E2E_TMP/burst"; }
# The first look's value of a fact, and the smallest and largest over the burst.
burst_first() { head -n1 "$E2E_TMP/burst" | grep -o " $1=[-0-9.a-z]*" | cut -d= -f2; }
burst_min() { grep -o " $1=[-0-9.]*" "$E2E_TMP/burst" | cut -d= -f2 | sort -g | head -n1; }
burst_max() { grep -o " $1=[-0-9.]*" "$E2E_TMP/burst" | cut -d= -f2 | sort -g | tail -n1; }
burst_last() { tail -n1 "$E2E_TMP/burst" | grep -o " $1=[-0-9.a-z]*" | cut -d= -f2; }
# True when the player kept its health through the burst and the duel went on
# (or ended by the CPU's death).
burst_undisturbed() {
    ! grep -qv ' phase=duel \| phase=closing .*cpu_health=0 ' "$E2E_TMP/burst" &&
        [ "$(burst_min player_health)" = "$(burst_first player_health)" ]
}

# ---- Input ---------------------------------------------------------------------------------
# A burst of relative motion: COUNT moves of DX, DY counts, 15 ms apart.
motion() {
    local i
    for ((i = 0; i < $3; i++)); do
        xdotool mousemove_relative -- "$1" "$2"
        sleep 0.015
    done
}
# The centre of a logical point (960 by 540) of the picture, in window pixels.
picture_point() {
    echo $(($1 * F_picture_w / 960 + F_picture_x)) $(($2 * F_picture_h / 540 + F_picture_y + strip))
}
# CPU ticks of the whole program and of its main (window) thread.
cpu_ticks() { awk '{ printf "%d ", $14 + $15 }' "/proc/$E2E_PID/stat" "/proc/$E2E_PID/task/$E2E_PID/stat"; }
# The program's CPU use over $1 seconds, in per cent of one core: "whole main".
cpu_use() {
    local before after
    before=$(cpu_ticks)
    sleep "$1"
    after=$(cpu_ticks)
    echo "$before $after" | awk -v t="$(getconf CLK_TCK)" -v s="$1" \
        '{ printf "%.1f %.1f", ($3 - $1) * 100 / t / s, ($4 - $2) * 100 / t / s }'
}

# ---- Start -------------------------------------------------------------------------------------
raw="$E2E_TMP/play.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" SDL_VIDEODRIVER=x11 KZ_TRACE_DIALOGS=1 \
    "$exe" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
E2E_PID=$!
wid=$(e2e_find_window '^Kesselzorn$') || e2e_fail "no window titled Kesselzorn"
height=$(e2e_window_height "$wid")
strip=$((height - 720))
xdotool windowactivate --sync "$wid" || e2e_fail "cannot activate the window"
e2e_wait_trace "menu bar item 2" || e2e_fail "no menu bar"
wait_phase title title 10
above "$F_logo" 0.04 || e2e_fail "the title shows no logo: $LAST_FACTS"
[ "$F_picture" = "1280x720+0+0" ] || e2e_fail "the picture does not fill the client area: $LAST_FACTS"
stage "start: the title with its logo and the start button"

# ---- The sound switches, heard later in the recording ---------------------------------------------
sleep 1.5          # ambience and music
xdotool key b
sleep 2            # the ambience alone
xdotool key b
sleep 1.5          # the music again
xdotool key m
sleep 2            # silence
look switches_muted
[ "$F_phase" = title ] || e2e_fail "M or B changed the picture: $LAST_FACTS"
xdotool key m
sleep 1
stage "B and M on the title (checked in the recorded sound below)"

# ---- The menu, the CPU level, Help and About ----------------------------------------------------
xdotool key F10
e2e_wait_trace "menu enter" || e2e_fail "F10 did not open the menu"
sleep 0.3
look menu_f10
xdotool key Escape
e2e_wait_trace "menu exit" || e2e_fail "Esc did not close the menu"

read -r cx cy < <(e2e_bar_item_centre "CPU-Stufe")
xdotool mousemove --window "$wid" "$cx" "$cy" click 1
e2e_wait_trace "menu popup item 4" || e2e_fail "a click did not open the CPU-Stufe list"
read -r px py < <(e2e_popup_item_centre "1   Suppenkellen-Ritter")
xdotool mousemove --window "$wid" "$px" "$py"
sleep 0.3
look menu_levels
xdotool click 1
e2e_wait_trace "menu command 41001" || e2e_fail "choosing the first CPU level sent no command"
stage "menu by F10 and by a click; CPU level 1 chosen"

read -r hx hy < <(e2e_bar_item_centre "Anleitung und Infos")
xdotool mousemove --window "$wid" "$hx" "$hy" click 1
e2e_wait_trace "menu command 41010" || e2e_fail "Help was not chosen"
box=$(e2e_find_window '^Kesselzorn  \|  Anleitung und Spielinfos$') || e2e_fail "no Help box"
sleep 0.3
e2e_screenshot "$box" play_help.png
xdotool key Return
e2e_wait_for "[ \$(e2e_trace_count 'message box closed') -ge 1 ]" 5 || e2e_fail "Enter did not close Help"

read -r ax ay < <(e2e_bar_item_centre "About")
# The window manager may still be handing the focus back from the closed box
# (activating can then fail once): the click is repeated until it is taken.
for attempt in 1 2 3; do
    xdotool windowactivate --sync "$wid" 2>/dev/null || sleep 0.5
    xdotool mousemove --window "$wid" "$ax" "$ay" click 1
    e2e_wait_trace "menu command 41011" 5 && break
    [ "$attempt" -lt 3 ] || e2e_fail "About was not chosen"
    e2e_log "About not chosen yet, clicking again"
done
box=$(e2e_find_window '^About$') || e2e_fail "no About box"
sleep 0.3
e2e_screenshot "$box" play_about.png
bw=$(e2e_window_width "$box")
bh=$(e2e_window_height "$box")
xdotool mousemove --window "$box" $((bw - 60)) $((bh - 26)) click 1
e2e_wait_for "[ \$(e2e_trace_count 'message box closed') -ge 2 ]" 5 || e2e_fail "OK did not close About"
xdotool windowactivate --sync "$wid"
wait_phase title after_boxes
stage "Help and About opened and closed"

# ---- The duel ----------------------------------------------------------------------------------
# Starts a duel from the title or the result panel and waits for it.
begin_duel() {
    local bx by
    read -r bx by < <(picture_point 480 483)
    xdotool mousemove --window "$wid" "$bx" "$by" click 1
    wait_phase duel "$1"
    [ "$F_player_health" -eq 100 ] && [ "$F_cpu_health" -eq 100 ] ||
        e2e_fail "$1: a new duel without full health: $LAST_FACTS"
}
# The first duel is started as a hand does it: the mouse still moving while the
# button goes down and up. The pointer is grabbed only after the release, and
# nothing before it may read as a gesture: the player stays in guard, where the
# duel put him (no jump, roll or walk).
read -r bx by < <(picture_point 480 483)
xdotool mousemove --window "$wid" $((bx - 20)) "$by"
motion 4 0 5
xdotool mousedown 1
wait_phase duel duel_start
motion 1 0 3
burst 12 80 "xdotool mouseup 1"
[ "$F_player_health" -eq 100 ] && [ "$F_cpu_health" -eq 100 ] ||
    e2e_fail "duel_start: a new duel without full health: $LAST_FACTS"
GUARD_Y=$(burst_first teal_y)  # a duel opens with the player in guard
differs "$(burst_min teal_y)" "$(burst_max teal_y)" 0.8 &&
    e2e_fail "the click made while moving the mouse moved the player out of guard (accents at y=$(burst_min teal_y)..$(burst_max teal_y)): $(cat "$E2E_TMP/burst")"
differs "$(burst_min teal_x)" "$(burst_max teal_x)" 4 &&
    e2e_fail "the click made while moving the mouse moved the player (x=$(burst_min teal_x)..$(burst_max teal_x)): $(cat "$E2E_TMP/burst")"
stage "DUELL BEGINNEN clicked while the mouse moves starts a duel in guard"

# ---- Moving and striking ---------------------------------------------------------------------------
# Each stage runs in a duel; when the duel ends under it, or the CPU strikes the
# player meanwhile, it is tried again (in the next duel if need be).
moves() {  # moves DX DY COUNT: a shell command making one burst of relative motion
    echo "for i in \$(seq $3); do xdotool mousemove_relative -- $1 $2; sleep 0.015; done"
}
# Where the next strike should be heard: the audio written so far, in samples
# (kept in the marks file once the strike has been seen).
mark() { LAST_MARK="$1 $(($(stat -c %s "$raw") / 2))"; }
away() { above "$(burst_first teal_x)" 300 && echo -1 || echo 1; }  # toward the freer side
# Did the player's accents move, turn or hide during the burst (a new pose)?
pose_changed() {
    local x0 y0 n0
    x0=$(burst_first teal_x) y0=$(burst_first teal_y) n0=$(burst_first teal_n)
    differs "$(burst_min teal_x)" "$x0" 4 || differs "$(burst_max teal_x)" "$x0" 4 ||
        differs "$(burst_min teal_y)" "$y0" 3 || differs "$(burst_max teal_y)" "$y0" 3 ||
        differs "$(burst_min teal_n)" "$n0" $((n0 / 16)) || differs "$(burst_max teal_n)" "$n0" $((n0 / 16))
}
# A try starts from a player standing still for a few frames: free to act, with
# no move of its own still running (a slow machine can stretch the last one into
# the next try, where a click or a wheel notch would then be refused).
# Standing still is not enough (a recoil holds its pose for a while): the
# player's accents must also sit as high as they do in guard, as the first
# duel's opening picture shows them (GUARD_Y). Their count is no guide: blood on
# the armour hides some of them for the rest of the duel.
GUARD_TOLERANCE=0.8  # guard reads 339.2 to 339.7; a recoil's end was seen at 340.6
in_guard() { ! differs "$1" "$GUARD_Y" "$GUARD_TOLERANCE"; }
settled() {
    burst 4 60 true
    if ! burst_undisturbed || pose_changed; then
        e2e_log "not settled: moving or hit"
        return 1
    fi
    if ! in_guard "$(burst_last teal_y)"; then
        e2e_log "not settled: not in guard (accents at y=$(burst_last teal_y), in guard $GUARD_Y)"
        return 1
    fi
}
# A fair try: undisturbed, and the player was still in guard when the input
# went out (on a loaded machine the CPU can land a blow between the check above
# and the input; the recoil then refuses it).
fair_try() {
    local seen
    if ! burst_undisturbed; then
        seen=$(grep -v ' phase=duel ' "$E2E_TMP/burst" | head -n1)
        [ -n "$seen" ] || seen="player health $(burst_first player_health) -> $(burst_min player_health)"
        e2e_log "disturbed: hit or the duel ended during the try ($seen)"
        return 1
    fi
    if ! in_guard "$(burst_first teal_y)"; then
        e2e_log "disturbed: no longer in guard when the input went out"
        return 1
    fi
}
# try_STAGE: 0 passed, 1 not seen, 2 disturbed (try again)
try_walk() {
    local d
    settled || return 2
    d=$(away)
    burst 8 70 "$(moves $((d * 20)) 0 8)"
    fair_try || return 2
    awk -v a="$(burst_first teal_x)" -v b="$(burst_last teal_x)" -v d="$d" 'BEGIN { exit !((b - a) * d > 15) }'
}
try_jump() {
    settled || return 2
    burst 12 60 "$(moves 0 -30 4)"
    fair_try || return 2
    differs "$(burst_min teal_y)" "$(burst_first teal_y)" 40
}
try_duck() {
    settled || return 2
    burst 12 60 "$(moves 0 30 4)"
    fair_try || return 2
    awk -v y0="$(burst_first teal_y)" -v hi="$(burst_max teal_y)" -v lo="$(burst_min teal_y)" \
        -v x0="$(burst_first teal_x)" -v x1="$(burst_last teal_x)" \
        'BEGIN { exit !(hi - y0 > 15 && y0 - lo < 10 && (x1 - x0) ^ 2 < 400) }'
}
try_roll() {
    local d
    settled || return 2
    d=$(away)
    burst 12 60 "$(moves $((d * 30)) 30 4)"
    fair_try || return 2
    awk -v y0="$(burst_first teal_y)" -v hi="$(burst_max teal_y)" -v x0="$(burst_first teal_x)" \
        -v x1="$(burst_last teal_x)" -v d="$d" 'BEGIN { exit !(hi - y0 > 25 && (x1 - x0) * d > 60) }'
}
strike() {  # strike NAME COMMAND
    settled || return 2
    mark "$1"
    burst 12 60 "$2"
    fair_try || return 2
    pose_changed
}
try_left() { strike left "xdotool click 1"; }
try_right() { strike right "xdotool click 3"; }
try_middle() { strike middle "xdotool click 2"; }
try_both() { strike both "xdotool mousedown 1 mousedown 3 sleep 0.04 mouseup 1 mouseup 3"; }
# The wheel parries: while the parry holds, motion does not walk; once it has
# ended, the same motion walks.
PARRY_HOLD_MS=650  # one wheel notch holds the parry this long
try_wheel() {
    local d sent
    settled || return 2
    d=$(away)
    # How long the notch and the motion took to send: on a loaded machine starting
    # the xdotool processes alone can outlast the parry's hold, and the motion then
    # rightly walks; such a try proves nothing either way.
    burst 6 70 "start=\$(date +%s%N); xdotool click 4; $(moves $((d * 20)) 0 6); echo \$(((\$(date +%s%N) - start) / 1000000)) >'$E2E_TMP/wheel_ms'"
    fair_try || return 2
    sent=$(cat "$E2E_TMP/wheel_ms" 2>/dev/null || echo 0)
    if [ "$sent" -gt $((PARRY_HOLD_MS * 3 / 4)) ]; then
        e2e_log "disturbed: the notch and the motion took $sent ms to send, near or past the parry's $PARRY_HOLD_MS ms hold"
        return 2
    fi
    # Neither a parry nor a walk changes the body's height: something else took
    # the player over (the creature's drop, a blow that did no damage).
    if differs "$(burst_min teal_y)" "$(burst_first teal_y)" 30 || differs "$(burst_max teal_y)" "$(burst_first teal_y)" 30; then
        e2e_log "disturbed: the player left the guard's height during the parry"
        return 2
    fi
    differs "$(burst_last teal_x)" "$(burst_first teal_x)" 3 && return 1
    sleep 0.8
    burst 8 70 "$(moves $((d * 20)) 0 8)"
    fair_try || return 2
    awk -v a="$(burst_first teal_x)" -v b="$(burst_last teal_x)" -v d="$d" 'BEGIN { exit !((b - a) * d > 15) }'
}

# Gets a running duel: waits out a closing sequence and clicks for the rematch.
RESULTS=0
ensure_duel() {
    look ensure
    case "$F_phase" in
        duel) return 0 ;;
        closing | result)
            e2e_log "the duel ended ($LAST_FACTS): waiting for the result panel to start the next one"
            wait_phase result closing_done 60
            [ "$RESULTS" -eq 0 ] && cp "$E2E_SCREENS/play_closing_done.png" "$E2E_SCREENS/play_result.png"
            RESULTS=$((RESULTS + 1))
            begin_duel rematch_$RESULTS
            ;;
        *) e2e_fail "expected a duel, the closing sequence or the result: $LAST_FACTS" ;;
    esac
}

# Each strike is made twice, at two different moments of play, so that its sound
# is looked for twice (see the sound's check at the end); STAGE_again runs try_STAGE.
pending=(left right middle both wheel walk jump duck roll left_again right_again middle_again both_again)
declare -A tries unseen
for round in $(seq 12); do
    [ ${#pending[@]} -eq 0 ] && break
    left_over=()
    for s in "${pending[@]}"; do
        ensure_duel
        sleep 0.3
        LAST_MARK=""
        try_"${s%_again}"
        result=$?
        cp "$E2E_TMP/burst" "$E2E_SCREENS/play_burst_$s.txt"
        tries[$s]=$((${tries[$s]:-0} + 1))
        case $result in
            0) stage "${s/_/ } (seen in the picture after ${tries[$s]} tries)"
               [ -n "${LAST_MARK:-}" ] && echo "$LAST_MARK" >>"$E2E_TMP/marks" ;;
            1) # A blow landing just as the input goes out can swallow it unseen:
               # one such try is taken again, a second one is a fault.
               unseen[$s]=$((${unseen[$s]:-0} + 1))
               cp "$E2E_TMP/burst" "$E2E_SCREENS/play_burst_${s}_unseen_${unseen[$s]}.txt"
               [ "${unseen[$s]}" -ge 2 ] && e2e_fail "$s had no visible effect twice: $(cat "$E2E_TMP/burst")"
               e2e_log "$s not seen once; trying again"
               left_over+=("$s") ;;
            *) [ "${tries[$s]}" -ge 8 ] && e2e_fail "$s was disturbed eight times: $(cat "$E2E_TMP/burst")"
               left_over+=("$s") ;;
        esac
        sleep 0.5
    done
    pending=("${left_over[@]}")
done
[ ${#pending[@]} -eq 0 ] || e2e_fail "stages not done: ${pending[*]}"

# ---- Fighting until the duel ends; the closing sequence; the result; the rematch -------------------
ensure_duel
for i in $(seq 80); do
    look fighting
    [ "$F_phase" = duel ] || break
    above "$F_teal_x" 600 || motion 20 0 4   # close in on the CPU
    xdotool click 2                          # head strikes
    sleep 0.35
done
wait_phase closing closing 5
outcome="the CPU won"
[ "$F_cpu_health" -eq 0 ] && outcome="the player won"
[ "$F_cpu_health" -eq 0 ] && [ "$F_player_health" -eq 0 ] && outcome="a draw"
stage "fought until the duel ended ($outcome)"
xdotool click 1   # too early: the closing sequence goes on
sleep 0.5
look closing_click
[ "$F_phase" = closing ] || e2e_fail "a click during the closing sequence changed it: $LAST_FACTS"
sleep 2
look closing_later
wait_phase result result 60
stage "the closing sequence played without the panel, then the result panel with the tally"
begin_duel rematch
stage "a click on the result panel starts the rematch"

# ---- Pause, focus, minimise ------------------------------------------------------------------------
xdotool key Escape
wait_phase pause pause
xdotool key Escape
wait_phase duel resumed
stage "Esc pauses (panel without tally) and Esc resumes"

xmessage -geometry 300x80+10+10 "Kesselzorn play test" >/dev/null 2>&1 &
other_pid=$!
other=$(timeout 10 xdotool search --sync --onlyvisible --classname xmessage 2>/dev/null | head -n1)
[ -n "$other" ] || e2e_fail "the other window did not appear"
xdotool windowactivate --sync "$other"
wait_phase pause focus_lost
xdotool windowactivate --sync "$wid"
sleep 0.5
look focus_back
[ "$F_phase" = pause ] || e2e_fail "regaining the focus resumed the duel: $LAST_FACTS"
xdotool mousemove --window "$wid" 640 400 click 1
wait_phase duel focus_resumed
kill "$other_pid" 2>/dev/null
stage "losing the focus pauses; regaining it does not resume; a click does"

playing_cpu=$(cpu_use 2)
xdotool windowminimize --sync "$wid"
sleep 0.5
look minimised
[ "$F_phase" = hidden ] || e2e_fail "the window did not minimise"
idle_cpu=$(cpu_use 3)
xdotool windowactivate --sync "$wid"
sleep 0.5
wait_phase pause restored
stage "minimise and restore: the duel stays paused"
read -r playing_all playing_main <<<"$playing_cpu"
read -r idle_all idle_main <<<"$idle_cpu"
e2e_log "CPU use in % of one core (whole program / window thread): playing $playing_all / $playing_main," \
    "minimised $idle_all / $idle_main"

# ---- Sizes: the picture keeps 16:9 with black bars ---------------------------------------------------
resize() {  # resize W H NAME: the window's client area below the strip
    xdotool windowsize --sync "$wid" "$1" $(($2 + strip)) 2>/dev/null || xdotool windowsize "$wid" "$1" $(($2 + strip))
    e2e_wait_for "[ \$(e2e_window_width $wid) -eq $1 ] && [ \$(e2e_window_height $wid) -eq $(($2 + strip)) ]" 5 ||
        e2e_fail "the window did not take the size $1x$2"
    sleep 0.6
    wait_phase pause "$3"
}
xdotool windowmove --sync "$wid" -1 0 2>/dev/null   # the client area at the screen's left edge: room for 1920
resize 800 900 size_800x900
[ "$F_picture" = "800x450+0+225" ] || e2e_fail "800x900: picture where? $LAST_FACTS"
above "$F_bars" 0.999 && ! above "$F_picture_black" 0.02 || e2e_fail "800x900: bars not black: $LAST_FACTS"
resize 1920 1000 size_1920x1000
[ "$F_picture" = "1777x999+71+0" ] || e2e_fail "1920x1000: picture where? $LAST_FACTS"
above "$F_bars" 0.999 && ! above "$F_picture_black" 0.02 || e2e_fail "1920x1000: bars not black: $LAST_FACTS"
resize 1280 720 size_back
[ "$F_picture" = "1280x720+0+0" ] || e2e_fail "back at 1280x720: picture where? $LAST_FACTS"
stage "800x900 and 1920x1000 with black bars, and back to 1280x720"

# ---- Close ---------------------------------------------------------------------------------------------
xdotool key Escape
wait_phase duel before_close
xdotool key alt+F4
e2e_expect_exit 0
stage "Alt+F4 closes with exit code 0"

# ---- What was heard ---------------------------------------------------------------------------------
cp "$raw" "$E2E_SCREENS/play_audio.raw"   # kept for a second look
touch "$E2E_TMP/marks"
cp "$E2E_TMP/marks" "$E2E_SCREENS/play_marks.txt"
"$check" audio "$raw" "$assets" "$E2E_TMP/marks" >"$E2E_TMP/audio" || e2e_fail "the sound could not be analysed"
cp "$E2E_TMP/audio" "$E2E_SCREENS/play_audio.txt"
fact() { grep "^$1=" "$E2E_TMP/audio" | cut -d= -f2 | cut -d' ' -f1; }
timeline=$(fact timeline)
# The title (after whatever silence the device played before it): ambience and
# music, then (B) the ambience alone for a while, then (M) silence, then sound
# again, the music cleanly among it somewhere later (B switches the music for
# the rest of the session, so the second B switched it back on; the short
# stretch between the second B and M is not judged: on a loaded machine the
# music's return there is not always told apart from the ambience).
echo "$timeline" | grep -Eq '^\.*[mM?]{4,}[aA?]*a{6,}[aAmM?]*\.{6,}[.aAmM?]*m' ||
    e2e_fail "the title's sound does not follow B, B, M, M: $timeline"
[ "$(fact cue.duel_start)" -ge $((RESULTS + 2)) ] ||
    e2e_fail "duel-start cues: $(fact cue.duel_start), duels started: $((RESULTS + 2))"
[ "$(fact cue.player_death)" -ge 1 ] || [ "$(fact cue.cpu_death)" -ge 1 ] || e2e_fail "no death cue at all"
# Each kind of strike is heard: the swing for the left and right buttons (or
# the hit or parry that covers it when the blow connects at once), the player's
# own strike cue for the middle button and the chord. Each was made twice; one
# of the two may go unheard (something that does no damage, such as the
# creature's drop, can cut a strike off before its swing sounds; the line says
# what sounded there), never both.
grep '^strike\.' "$E2E_TMP/audio" >&2 || true
[ "$(grep -c '^strike\.' "$E2E_TMP/audio")" -eq "$(wc -l <"$E2E_TMP/marks")" ] ||
    e2e_fail "not every strike made was looked for in the sound"
for kind in left right middle both; do
    grep -q "^strike\.$kind=heard" "$E2E_TMP/audio" ||
        e2e_fail "the $kind strike was never heard: $(grep "^strike\.$kind=" "$E2E_TMP/audio" | tr '\n' ' ')"
done
stage "sound: loops, B, M, a duel-start cue per duel, the strikes' cues and a death cue"

e2e_log "play: all ${#STAGES[@]} stages passed"
for s in "${STAGES[@]}"; do echo "  - $s" >&2; done
