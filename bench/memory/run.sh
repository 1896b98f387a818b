#!/usr/bin/env bash
# The exporters' peak memory: a video at 1920x1080 of five pages, of fifty and
# with 1 GB of music; a plain-text page of 200 KB and of 5 MB to a web page and
# to a video; the demo to a web page. Cases may be named: video, text, web, and
# whole (the 5 MB page to a web page to its end, about an hour; never by default).
#   LIMIT=150     seconds after which a long export is stopped with Ctrl+C
#   CASES=whole   the cases bench/run runs (all but whole when unset)
set -euo pipefail
# shellcheck disable=SC2086 # the cases are words
exec python3 "$(dirname "$0")/memory.py" ${CASES:-} "$@"
