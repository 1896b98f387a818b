#!/usr/bin/env bash
# Takes the README's screenshots of the real programs, on a private display:
# Orvanta's start window and its four steps filled with the demo's files, and
# the demo presentation in Orvaplay. Writes docs/*.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh"
if ! command -v xdotool >/dev/null; then
    sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends xdotool
fi
"$root/scripts/build.sh"
export ORVANTA_SCREEN=1024x768x24
source "$root/scripts/session.sh"
app="${ORVANTA_BUILD_DIR:-$root/build}/app"
docs="$root/docs"
work=$(mktemp -d /tmp/shows.XXXXXX)
# The demo's files, as a class would have them in a folder of its own.
data="$work/Water cycle"
cp -r "$app/demo/The Water Cycle_Data" "$data"
trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$work"; session_cleanup' EXIT

window() { xdotool search --sync --onlyvisible --name "$1" | head -n1; }
# Clicks at a point of a window, in pixels from its top left corner.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep "${4:-0.4}"; }
# A window as the screen shows it, with the tool tip or menu over it: a
# window's own picture leaves what covers it black.
look() {
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}
# Takes a window's picture once two looks a moment apart agree, so that nothing
# still being drawn (a tool tip coming up, a page loading) is caught half done.
# A window that never stands still, as with a talking agent, is taken after a
# few looks all the same.
shot() {
    sleep "${2:-0.6}"
    local before="$work/before.png" now="$work/now.png"
    look "$1" "$before"
    for _ in $(seq 12); do
        sleep 0.3
        look "$1" "$now"
        compare -metric AE "$before" "$now" null: 2>/dev/null && break
        mv "$now" "$before"
    done
    [ -e "$now" ] || now=$before
    mv "$now" "$docs/$3"
    echo "wrote docs/$3"
}
# Types a path into the file dialog that has just opened, and accepts it.
choose() { sleep 1.2; xdotool type --delay 5 "$1"; xdotool key Return; sleep 1.5; }

"$app/Orvanta" >"$work/orvanta.log" 2>&1 &
pid=$!
start=$(window '^Orvanta$')
xdotool mousemove --window "$start" 120 145 # the highlight bar on Edit Project
shot "$start" 0.8 orvanta-start.png

click "$start" 120 55 1.5 # New Project
step1=$(window '^Step 1')
click "$step1" 400 22 && xdotool type "The Water Cycle"
click "$step1" 400 50 && xdotool type "A science project by Class 5B"
click "$step1" 290 150 2.5 # the agent Orvi, who says the test sentence
shot "$step1" 0.3 orvanta-step1.png
click "$step1" 687 423 1.5 # Next

step2=$(window '^Step 2')
click "$step2" 300 78 && xdotool type "$data/sky.png"
shot "$step2" 1 orvanta-step2.png
click "$step2" 687 423 1.5

step3=$(window '^Step 3')
for page in "cycle.htm|What is the water cycle?" "evaporation.htm|Evaporation" \
    "clouds.htm|Clouds and rain"; do
    click "$step3" 290 51
    choose "$data/${page%%|*}"
    xdotool type "${page#*|}"
done
click "$step3" 100 49 2.5 # the first page, in the preview
shot "$step3" 0.5 orvanta-step3.png
click "$step3" 687 423 1.5

step4=$(window '^Step 4')
click "$step4" 695 23
choose "$work/The Water Cycle.Ovd"
shot "$step4" 0.5 orvanta-step4.png
kill "$pid"; wait "$pid" 2>/dev/null || true

"$app/Orvaplay" "$app/demo/The Water Cycle.Ovd" >"$work/orvaplay.log" 2>&1 &
pid=$!
main=$(window '^Orvanta of')
shot "$main" 7 demo.png
kill "$pid"; wait "$pid" 2>/dev/null || true

# The demo as a web page, in Chromium from the disk, at a desktop's and a phone's size.
"$app/Orvaplay" --export-web "$work/web" "$app/demo/The Water Cycle.Ovd" 2>"$work/export.log"
python3 "$root/scripts/web-screenshot.py" "$work/web" "$docs/web-desktop.png" 1024 768 \
    "$docs/web-phone.png" 390 844
