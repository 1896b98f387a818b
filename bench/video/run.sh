#!/usr/bin/env bash
# Making a show into a video: the time it takes against the video's length for
# the five-page demo (WebM and MP4), its peak memory, the size of a small one
# against a standard one, the time against the encoder alone making the same
# number of frames of one still picture with the show's music (both pinned to
# processors CPUS, 0-5; the median of PAIRS pairs, 3), and how the time grows
# from five pages to ten. Medians of RUNS runs (1).
set -euo pipefail
exec python3 "$(dirname "$0")/export.py"
