#!/usr/bin/env bash
# Orvaplay's start-up, traced from launch to the backdrop, the project read, the
# start video's first frame, the main window, the welcome page and the agent's
# first sound, against a bare QWebEngineView and a bare QMediaPlayer doing the
# same; with accessibility on as well; the start video also on a first launch
# with a new home. Medians of RUNS runs of each (7). Then Exit: from the end of
# its pause to the window leaving the screen.
set -euo pipefail
python3 "$(dirname "$0")/startup.py"
exec python3 "$(dirname "$0")/exit.py"
