#!/usr/bin/env bash
# Renders every scene in tools/frame/scenes with kz_frame into one folder:
# single frames for the still scenes, frames and contact sheets for each
# closing sequence. Look at the *_sheet / contact PNGs first.
#
#   tools/frame/render_gallery.sh [BUILD_DIR] [OUT_DIR] [SIZE]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
out=${2:-$build/gallery}
size=${3:-960x540}
frame="$build/tools/frame/kz_frame"
[ -x "$frame" ] || { echo "no $frame: build the kz_frame target first" >&2; exit 1; }
frame=$(cd "$(dirname "$frame")" && pwd)/kz_frame
mkdir -p "$out"
scenes=$(cd "$here/scenes" && pwd)
for script in "$scenes"/*.txt; do
  name=$(basename "$script" .txt)
  echo "$name"
  # Scripts name their shots relative to the current folder: run inside $out.
  (cd "$out" && "$frame" --size "$size" --out "$name.png" "$script")
done
echo "frames in $out"
