#!/bin/bash
# The game executable must contain nothing of the platform's testing library:
# every function and variable that library defines is looked for in the game.
#   game_has_no_test_hooks.sh GAME TESTING_LIBRARY
set -u
game=$1
library=$2
hooks=$(nm --defined-only "$library" | awk '$2 ~ /^[TDBR]$/ {print $3}' | sort -u)
[ -n "$hooks" ] || { echo "no symbols found in $library" >&2; exit 1; }
found=$(nm --defined-only "$game" | awk '{print $NF}' | sort -u | comm -12 - <(echo "$hooks"))
if [ -n "$found" ]; then
    echo "the game contains test hooks:" >&2
    echo "$found" | c++filt >&2
    exit 1
fi
echo "$(echo "$hooks" | wc -l) symbols of the testing library, none in the game"
