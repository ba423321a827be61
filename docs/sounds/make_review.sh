#!/bin/bash
# Rebuilds the sound review: one spectrogram per recording (png/) and the
# figures table (levels.md: duration, peak, RMS and loudness as the generator
# measures them). Needs a built generator and sox.
#   docs/sounds/make_review.sh [BUILD_DIR]    (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/assetgen" --out "$work" --review "$work" --only .wav
mkdir -p "$here/png"
{
    echo "| Recording | Duration (s) | Peak (dBFS) | RMS (dBFS) | Loudness (LUFS, short-block gated) |"
    echo "|---|---:|---:|---:|---:|"
    for levels in $(cd "$work" && ls *.wav.levels | sort -k1.2,1.3 -k1.1,1.1); do
        levels="$work/$levels"
        IFS=$'\t' read -r file seconds peak rms loudness <"$levels"
        echo "| ${file%.wav} | $seconds | $peak | $rms | $loudness |"
    done
} >"$here/levels.md"

for wav in "$work"/*.wav; do
    name=$(basename "$wav" .wav)
    width=480
    case $name in *music*) width=960 ;; *ambience*) width=720 ;; esac
    sox "$wav" -n spectrogram -x "$width" -y 193 -z 90 -t "$name" -o "$work/$name.png"
    convert "$work/$name.png" -colors 64 "$here/png/$name.png"
done
du -sh "$here/png"
