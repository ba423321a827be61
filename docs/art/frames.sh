#!/bin/sh
# Play-size frames (1280x720, rendered by the game's own drawing through
# kz_frame) of the moments the art review looked at, each cropped to the
# action and laid out as one strip per moment.
#
#   docs/art/frames.sh KZ_FRAME OUTDIR
#
# Run it once with a kz_frame built from the old pictures and once with the
# new one to get the before/after strips in docs/art. Needs ImageMagick.
set -eu
frame=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shoot NAME COUNT STEP CROP: the script on stdin is run, then COUNT shots
# STEP seconds apart are cropped to CROP (WxH+X+Y) and joined left to right.
shoot() {
    name=$1 count=$2 step=$3 crop=$4
    { cat; printf 'shots %s %s %s\n' "$count" "$step" "$name"; } > "$work/$name.txt"
    (cd "$work" && "$frame" --size 1280x720 "$name.txt" >/dev/null)
    for f in "$work/$name"_*.png; do convert "$f" -crop "$crop" +repage "$f"; done
    montage "$work/$name"_*.png -tile "${count}x1" -geometry +2+2 -background '#101010' "$work/strip.png"
    convert "$work/strip.png" -colors 192 "$out/$name.png"
}

# A duel with the player at 460 and the CPU out of reach at 600, both still.
duel() {
    cat <<SCRIPT
seed 7
start
cpuDecisionTimer = 1000
player.x = 460
walkTargetX = 460
cpu.x = 600
cheerTimer = 0
run 1.0
SCRIPT
}

# The player's roll, overhead strike, spin and recoil.
{ duel; printf 'player.state = Roll\nplayer.stateDuration = 0.68\nplayer.stateTime = 0\nplayer.moveStartX = 460\nplayer.moveDistance = 0\n'; } | shoot roll 9 0.075 250x310+455+290
{ duel; printf 'player.state = HeadStrike\nplayer.stateDuration = 0.7\nplayer.stateTime = 0.18\n'; } |
    shoot head_strike 9 0.035 250x310+455+290
{ duel; printf 'player.state = SpinStrike\nplayer.stateDuration = 0.785\nplayer.stateTime = 0.1\n'; } |
    shoot spin 10 0.045 300x330+430+275
{ duel; printf 'player.state = Stagger\nplayer.stateDuration = 0.24\nplayer.stateTime = 0\n'; } |
    shoot recoil 7 0.035 250x310+455+290

# A head strike from close range cleaves the CPU; its halves
# fall and are dragged away.
close_head_strike() {
    cat <<SCRIPT
seed 7
start
cpuDecisionTimer = 1000
player.x = 400
walkTargetX = 400
cpu.x = 462
cheerTimer = 2
click middle
run 0.62
SCRIPT
}
close_head_strike | shoot cleft_fall 8 0.09 440x300+320+300
{ close_head_strike; printf 'run 15.4\n'; } | shoot dragged 6 0.45 560x200+620+420
# The moment the attendant's pull starts: each half changes from its lying
# picture to its first drag cell.
{ close_head_strike; printf 'run 20.75\n'; } | shoot drag_switch 8 0.06 620x150+310+460

# A draw with two beheadings: the heads roll and the ravens
# come for the eyes (the scene starts 4.5 s into the closing).
{ cat <<SCRIPT
seed 7
start
cpuDecisionTimer = 1000
player.x = 400
walkTargetX = 400
cpu.x = 492
press left
press right
release left
release right
cpu.state = SpinStrike
cpu.stateDuration = 0.785
SCRIPT
} > "$work/beheadings.txt"
{ cat "$work/beheadings.txt"; printf 'run 0.75\n'; } | shoot severed_heads 6 0.4 300x180+0+470
{ cat "$work/beheadings.txt"; printf 'run 6.2\n'; } | shoot raven_eye 8 0.45 360x260+0+380

# The flying creature crossing.
{ duel; printf 'flyerTimer = 2.6\n'; } | shoot flyer 6 0.06 640x260+320+90
# One wing beat close up, at play size.
{ duel; printf 'flyerTimer = 2.6\n'; } | shoot flyer_beat 12 0.03 200x90+270+125
echo "strips in $out"
