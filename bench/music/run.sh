#!/usr/bin/env bash
# The background music's loop: a 1 s sound played 20 times, recorded from the
# sound server; every onset interval must be 1.00 +- 0.03 s, on an idle and on
# a busy machine.
set -euo pipefail
exec python3 "$(dirname "$0")/loop.py"
