# Shared helpers of the end-to-end scripts: a private Xvfb with openbox, the
# program under test with its stderr trace, xdotool input and screenshots.
# Scripts source this file, then call e2e_start_x and e2e_start_program.

set -u
E2E_SKIP=77
E2E_TMP=$(mktemp -d)
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_PID=""

e2e_log() { echo "e2e: $*" >&2; }
e2e_fail() {
    echo "e2e FAIL: $*" >&2
    if [ -f "$E2E_TMP/stderr" ]; then
        echo "---- program stderr ----" >&2
        tail -n 40 "$E2E_TMP/stderr" >&2
    fi
    exit 1
}

e2e_cleanup() {
    for pid in $E2E_PID $E2E_WM_PID $E2E_XVFB_PID; do
        kill "$pid" 2>/dev/null
    done
    for pid in $E2E_PID $E2E_WM_PID $E2E_XVFB_PID; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_require() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            e2e_log "skipped: $tool is not installed"
            exit $E2E_SKIP
        fi
    done
}

# Waits up to $2 seconds (default 10) for the command $1 (a string) to succeed.
e2e_wait_for() {
    local what=$1 limit=${2:-10} i=0
    while ! eval "$what" >/dev/null 2>&1; do
        i=$((i + 1))
        [ "$i" -gt $((limit * 10)) ] && return 1
        sleep 0.1
    done
    return 0
}

# A private X server (1920x1080, 24 bit) on a free display, with openbox.
e2e_start_x() {
    e2e_require Xvfb xdotool openbox xwininfo xprop import
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$E2E_TMP/display" 2>"$E2E_TMP/xvfb.log" &
    E2E_XVFB_PID=$!
    e2e_wait_for "[ -s '$E2E_TMP/display' ]" 10 || e2e_fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
    unset WAYLAND_DISPLAY
    openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_WM_PID=$!
    e2e_wait_for "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" 10 || e2e_fail "openbox did not start"
}

# Starts the program ($1) with the dialog trace on; its stderr goes to $E2E_TMP/stderr.
e2e_start_program() {
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 KZ_TRACE_DIALOGS=1 "$1" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
    E2E_PID=$!
}

# The id of the visible window whose title matches the regular expression $1.
e2e_find_window() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$id" ] || return 1
    echo "$id"
}

# Waits for a trace line (a fixed string) in the program's stderr.
e2e_wait_trace() {
    e2e_wait_for "grep -qF -- '$1' '$E2E_TMP/stderr'" "${2:-10}"
}

# The number of trace lines containing the fixed string $1.
e2e_trace_count() { grep -cF -- "$1" "$E2E_TMP/stderr"; }

# Saves a screenshot of window $1 as $2 (in the screenshot folder).
e2e_screenshot() {
    mkdir -p "$E2E_SCREENS"
    import -window "$1" "$E2E_SCREENS/$2" 2>/dev/null || e2e_log "screenshot $2 failed"
}

# The 0xRRGGBB colour of pixel ($2, $3) of window $1.
e2e_pixel() {
    import -window "$1" -crop "1x1+$2+$3" txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-Fa-f]\{6\}' | head -n1
}

e2e_window_width() { xwininfo -id "$1" | awk '/Width:/ {print $2}'; }
e2e_window_height() { xwininfo -id "$1" | awk '/Height:/ {print $2}'; }

# Waits for the program to end and checks its exit code.
e2e_expect_exit() {
    local expected=$1 i=0 code
    while kill -0 "$E2E_PID" 2>/dev/null; do
        i=$((i + 1))
        [ "$i" -gt 100 ] && e2e_fail "the program did not exit"
        sleep 0.1
    done
    wait "$E2E_PID"
    code=$?
    E2E_PID=""
    [ "$code" -eq "$expected" ] || e2e_fail "exit code $code, expected $expected"
}

# The centre of the menu-bar item whose label is $1, from the trace: "x y".
e2e_bar_item_centre() {
    grep -F "menu bar item" "$E2E_TMP/stderr" | grep -F "\"$1\"" | tail -n1 | sed -E 's/.*centre=([0-9]+),([0-9]+).*/\1 \2/'
}
# The centre of the drop-down item whose label is $1, from the trace: "x y".
e2e_popup_item_centre() {
    grep -F "menu popup item" "$E2E_TMP/stderr" | grep -F "\"$1\"" | tail -n1 | sed -E 's/.*centre=([0-9]+),([0-9]+).*/\1 \2/'
}
