#!/usr/bin/env bash
# Orvaplay's start-up, traced from launch to the backdrop, the project read, the
# start video's first frame, the main window, the welcome page and the agent's
# first sound, against a bare QWebEngineView and a bare QMediaPlayer doing the
# same; with accessibility on as well. Medians of RUNS runs of each (7).
set -euo pipefail
exec python3 "$(dirname "$0")/startup.py"
