#!/bin/bash
# Without any display the program ends at once with exit code 1 and one clear
# line on stderr.
exe=$1
out=$(mktemp)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 20 "$exe" 2>"$out" >/dev/null
code=$?
lines=$(grep -c . "$out")
text=$(cat "$out")
rm -f "$out"
if [ "$code" -ne 1 ]; then
    echo "e2e FAIL: exit code $code without a display, expected 1 (stderr: $text)" >&2
    exit 1
fi
if [ "$lines" -ne 1 ]; then
    echo "e2e FAIL: expected one line on stderr, got $lines: $text" >&2
    exit 1
fi
case "$text" in
    *display*) ;;
    *) echo "e2e FAIL: the message does not mention the display: $text" >&2; exit 1 ;;
esac
echo "e2e: without a display: exit 1, \"$text\""
