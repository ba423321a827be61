#!/bin/sh
# Renders every kind of closing sequence frame by frame with kz_frame, plus the
# title, a busy duel and both pause panels, for looking at by eye.
#
#   tools/frame/closing_sequences.sh [OUTDIR] [SIZE]
#
# OUTDIR defaults to out/closing_sequences (not kept in git), SIZE to 960x540.
# KZ_FRAME names the kz_frame binary (default: the first one found under
# build*/tools/frame/). Each duel is set up a moment before its deciding blow
# and then run by the real simulation, so the closing plan, the removals and
# the flying heads are the game's own. Every sequence is shot densely through
# its first two seconds (every 0.1 s: the fall, the salute) and then every
# 0.5 s to 42 s (past every closing length, up to the result panel's prompt).
# With ImageMagick's montage at hand, each sequence also gets a contact sheet.
set -eu

here=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$here/out/closing_sequences}
size=${2:-960x540}
frame=${KZ_FRAME:-}
if [ -z "$frame" ]; then
    for candidate in "$here"/build*/tools/frame/kz_frame; do
        if [ -x "$candidate" ]; then frame=$candidate; break; fi
    done
fi
if [ -z "$frame" ] || [ ! -x "$frame" ]; then
    echo "closing_sequences: no kz_frame found; build the kz_frame target or set KZ_FRAME" >&2
    exit 1
fi
mkdir -p "$out"

# render NAME: the script on stdin, shots written as OUTDIR/NAME/NAME_*.png.
render() {
    mkdir -p "$out/$1"
    (cd "$out/$1" && "$frame" --size "$size" -)
    echo "$1: $(ls "$out/$1" | wc -l) frames"
}

# The shots of one closing sequence, from just after the deciding blow.
closing_shots() {
    printf 'shots 20 0.1 %s_a\nshots 80 0.5 %s_b\n' "$1" "$1"
}

# A duel a moment before the blow: both fighters still, the CPU deciding nothing
# for now, the woman on duty out cheering on the left.
duel_setup() {
    cat <<EOF
seed 7
start
cheerOnRight = false
cheerTimer = 2
cpuDecisionTimer = 99
player.x = 400
walkTargetX = 400
EOF
}

# Player wins with a head strike: the CPU's body is cleft and dragged away.
{ duel_setup; cat <<EOF
cpu.x = 470
player.state = HeadStrike
player.stateDuration = 0.7
run 0.4
EOF
closing_shots player_head; } | render player_head

# Player wins with a spin strike: the CPU's head flies, blood, raven.
{ duel_setup; cat <<EOF
cpu.x = 492
player.state = SpinStrike
player.stateDuration = 0.785
run 0.7
EOF
closing_shots player_spin; } | render player_spin

# Player wins on damage: a body strike on a CPU with 10 health, far apart, woman on the right.
{ duel_setup; cat <<EOF
cheerOnRight = true
cpu.x = 480
cpu.health = 10
player.state = BodyStrike
player.stateDuration = 0.6
run 0.4
EOF
closing_shots player_damage; } | render player_damage

# CPU wins with a head strike: the player's body is cleft and dragged off to the left.
{ duel_setup; cat <<EOF
cpu.x = 470
cpu.state = HeadStrike
cpu.stateDuration = 0.7
run 0.4
EOF
closing_shots cpu_head; } | render cpu_head

# A draw with two beheadings: both spin strikes land in the same step.
{ duel_setup; cat <<EOF
cpu.x = 492
player.state = SpinStrike
player.stateDuration = 0.785
cpu.state = SpinStrike
cpu.stateDuration = 0.785
run 0.7
EOF
closing_shots draw_beheadings; } | render draw_beheadings

# A draw with two cleft bodies: both head strikes land in the same step; the
# second attendant waits for the first.
{ duel_setup; cat <<EOF
cpu.x = 470
player.state = HeadStrike
player.stateDuration = 0.7
cpu.state = HeadStrike
cpu.stateDuration = 0.7
run 0.4
EOF
closing_shots draw_cleft; } | render draw_cleft

# Stills: the title, a busy duel, the pause panel over it, and the pause panel
# over a closing sequence.
cat <<EOF | render stills
size 1920x1080
seed 7
run 1.5
shot title.png
start
run 3
player.x = 380
walkTargetX = 380
cpu.x = 470
player.state = BodyStrike
player.stateDuration = 0.6
player.stateTime = 0.3
cpu.state = Parry
player.health = 64
cpu.health = 46
carafe[0] = 54
carafe[1] = 36
cheer = 70
cheerTimer = 2
cheerOnRight = true
caption = TREFFER
captionTimer = 0.3
hitSplash[1].x = 473.75
hitSplash[1].y = 304.75
hitSplash[1].age = 0.08
hitSplash[1].direction = 1
flyerTimer = 3.2
flashTimer = 0.02
flashX = 160
dropPhase = 1
dropX = 520
dropY = 300
fightClock = 83
shot busy_duel.png
pause
shot pause_duel.png
resume
cpu.health = 0
cpu.state = Collapse
cpu.stateDuration = 0.55
cpu.slainByHeadStrike = true
run 8
pause
shot pause_result.png
EOF

if command -v montage >/dev/null 2>&1; then
    for name in player_head player_spin player_damage cpu_head draw_beheadings draw_cleft; do
        montage "$out/$name/${name}"_*.png -tile 10x -geometry 240x135+2+2 -background '#202020' \
            "$out/${name}_contact.png"
    done
    echo "contact sheets in $out"
fi
