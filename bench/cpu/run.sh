#!/usr/bin/env bash
# The player's CPU while its agent reads, while it stands idle with and without
# its music, and in a kiosk show, at 1280x800 and 1920x1080 (cpu.py). Called by
# bench/run inside its display and sound session; the lag of the marks and of
# the mouth behind the voice is measured by bench/readalong.
set -euo pipefail
exec python3 "$(dirname "$0")/cpu.py" "$@"
