#!/usr/bin/env bash
# The web page's music loop as a listener hears it: a 1 s loop played 20
# times in Chromium, each onset interval within 1.00 +- 0.03 s.
set -euo pipefail
exec python3 "$(dirname "$0")/loop.py"
