#!/usr/bin/env bash
# Both programs ended by their own Exit button, pressed with the mouse as a user
# does (XTest): each ends with status 0, says nothing about pages outliving
# their profile or other warnings of the web engine, and leaves no page-view
# process behind.
#   clean_exit_test.sh APP_DIR
set -euo pipefail
app=$1
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/log" ] && cat "$work/log" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# The window of that exact title, once it is on the display.
window_of() {
    local id
    for _ in $(seq 150); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) || true
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.2
    done
    fail "no window \"$1\""
}

# The page-view processes the program started.
helpers_of() { pgrep -P "$1" -f QtWebEngineProcess || true; }

# Clicks at x,y of the window until the program ends: a window that is still
# busy with its opening takes no clicks, and the program ends on the first it takes.
press_until_gone() {
    local window=$1 x=$2 y=$3
    for _ in $(seq 60); do
        kill -0 "$pid" 2>/dev/null || return 0
        xdotool mousemove --window "$window" "$x" "$y" click 1 2>/dev/null || true
        sleep 0.5
    done
    fail "the program did not end after its Exit button was pressed for 30 s"
}

# Runs a program, presses its Exit button and checks how it ended.
#   check NAME TITLE X Y|right-X Y PROGRAM ARGS...
check() {
    local name=$1 title=$2 x=$3 y=$4
    shift 4
    "$@" >"$work/log" 2>&1 &
    pid=$!
    local window helpers
    window=$(window_of "$title")
    sleep 1
    helpers=$(helpers_of "$pid")
    if [[ $x == right-* ]]; then
        local width
        width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
        x=$((width - ${x#right-}))
    fi
    press_until_gone "$window" "$x" "$y"
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "$name ended with status $status"
    if grep -E "Release of profile|still not deleted|QObject::|QWebEngine|Segmentation|core dumped" \
        "$work/log" >&2; then
        fail "$name left warnings on its way out"
    fi
    for h in $helpers; do
        for _ in $(seq 50); do
            kill -0 "$h" 2>/dev/null || continue 2
            sleep 0.1
        done
        fail "$name left its page-view process $h running"
    done
    echo "$name: ended with status 0, no warnings, ${helpers:+its page-view processes gone}"
}

# The start window's Exit plate is at 300, 5940 twips, 3000 x 555: its middle.
check Orvanta "Orvanta" 120 414 "$app/Orvanta"
# The player's Exit button sits 10 twips from the right, 3060 twips down, 465 x 495.
check Orvaplay "Orvanta of :The Water Cycle" right-16 220 \
    "$app/Orvaplay" "$app/demo/The Water Cycle.Ovd"
