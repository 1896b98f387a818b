#!/usr/bin/env bash
# How soon an export ends when asked to stop (Ctrl+C, SIGTERM from the
# player's Cancel), at moments all along a web and a video export of the demo,
# one with a page whose script never lets it finish loading; and that nothing
# of it is left. Goal: every stop within 2 s.
set -euo pipefail
exec python3 "$(dirname "$0")/exportstop.py" "$@"
