#!/usr/bin/env bash
# Orvanta's start until the start window is shown, against a bare window with
# the same picture (traced from launch, medians of RUNS runs of each); then
# building a project of 200 files and 20 companion folders (about 100 MB) against
# cp -r of the same files into a fresh folder on the same disk, followed by sync:
# the build counts a file as copied only once it is on the disk, so the copy it
# is held against waits for the disk too. Both run as whole processes,
# alternately; the medians of wall time are compared.
set -euo pipefail
python3 "$(dirname "$0")/startup.py"
bench="$ORVANTA_BUILD_DIR/bench/bench_build"
runs=${RUNS:-7}
# On the disk of the build tree, not a memory-backed /tmp.
work=$(mktemp -d "$ORVANTA_BUILD_DIR/bench-build.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$bench" make "$work/sources"
mkdir -p "$work/shows"
measure() { # prints seconds, to the microsecond
    sync
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", e - s }'
}
: >"$work/build"; : >"$work/cp"
for _ in $(seq "$runs"); do
    rm -rf "$work/shows/Bench_Data" "$work/shows/Bench.Ovd"
    measure "$bench" build "$work/sources" "$work/shows/Bench.Ovd" >>"$work/build"
    rm -rf "$work/copy"
    measure sh -c 'cp -r "$1" "$2" && sync' sh "$work/sources" "$work/copy" >>"$work/cp"
done
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
b=$(median <"$work/build"); c=$(median <"$work/cp")
awk -v b="$b" -v c="$c" 'BEGIN {
    printf "project build: %.3f s   cp -r and sync: %.3f s\n", b, c
    printf "wall time ratio %.2fx (goal <= 1.3x)\n", (c > 0 ? b / c : 0)
}'
