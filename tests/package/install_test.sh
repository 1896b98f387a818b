#!/usr/bin/env bash
# The Debian package installed into a fresh root: both programs, their menu
# entries, icons and the project file type are there; each entry's Exec line
# starts its program; the player opens a project; the help page is on board;
# and running them writes nothing into the application folder.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/package" -D CPACK_PACKAGING_INSTALL_PREFIX=/usr >/dev/null)
deb=$(ls "$work"/package/orvanta_*.deb)
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The fresh root has none of the libraries; the test runs the programs with the host's.
dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "$deb" >/dev/null

app="$root/usr/lib/orvanta"
for f in usr/bin/orvanta usr/bin/orvaplay usr/lib/orvanta/Orvanta usr/lib/orvanta/Orvaplay \
    usr/lib/orvanta/Orvi.Agent usr/lib/orvanta/Mmove.wav usr/lib/orvanta/Welcome.htm \
    usr/lib/orvanta/site/software/orvanta/help.htm usr/lib/orvanta/site/software/orvanta/agents.htm \
    usr/share/applications/orvanta.desktop usr/share/applications/orvaplay.desktop \
    usr/share/mime/packages/orvanta-project.xml usr/share/metainfo/org.orvanta.Orvaplay.metainfo.xml \
    usr/share/icons/hicolor/48x48/apps/orvanta.png usr/share/icons/hicolor/scalable/apps/orvaplay.svg; do
    [ -e "$root/$f" ] || fail "$f is not installed"
done
grep -q 'MimeType=application/x-orvanta-project;' "$root/usr/share/applications/orvaplay.desktop" \
    || fail "the player does not open project files"
grep -q 'pattern="\*.ovd" case-sensitive="false"' "$root/usr/share/mime/packages/orvanta-project.xml" \
    || fail "the project file type does not cover *.ovd in any case"

touch "$work/before"
sleep 1
project="$app/demo/The Water Cycle.Ovd"
# A window of that title is on the display.
shows() { xwininfo -root -tree | grep -qF "\"$1\""; }
# Runs an entry's Exec line with the root's own programs; true once the window
# of that title shows while the program runs (the demo's start video comes first).
runs() {
    local entry=$1
    local exec
    exec=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$entry")
    local program=${exec%% *}
    local args=()
    [[ $exec == *%f* ]] && args=("$project")
    "$root/usr/bin/$program" "${args[@]}" >"$work/$program.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 120); do
        kill -0 "${pids[-1]}" 2>/dev/null || return 1
        shows "$2" && return 0
        sleep 0.25
    done
    return 1
}
runs orvanta.desktop "Orvanta" || { cat "$work/orvanta.log" >&2; fail "Orvanta did not start"; }
runs orvaplay.desktop "Orvanta of :The Water Cycle" \
    || { cat "$work/orvaplay.log" >&2; fail "Orvaplay did not open the project"; }
for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done

written=$(find "$app" -newer "$work/before" | head -n5)
[ -z "$written" ] || fail "written into the application folder: $written"
echo "installed $(basename "$deb"): both programs start, the project opens, nothing written"
