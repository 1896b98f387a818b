#!/usr/bin/env bash
# Called by bench/run inside its display and sound session: first the map from
# the reading text to the page's nodes, then read-along in the player.
set -euo pipefail
build=${ORVANTA_BUILD_DIR:?}
csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
"$build/bench/pagetextmap_bench" --benchmark_repetitions=10 --benchmark_min_time=0.2 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv >"$csv"
# Median real times, and the share of shown words found where the page has them.
status=0
awk -F, '
    $1 ~ /_median"?$/ { name = $1; gsub(/"|\/real_time_median/, "", name); t[name] = $3; f[name] = $NF }
    END {
        small = t["MapPage/30/0"]; large = t["MapPage/300/0"]
        printf "map of a 30 KB page   %8.2f ms   words found %.2f %%\n", small, f["MapPage/30/0"]
        printf "map of a 300 KB page  %8.2f ms   words found %.2f %%   goal <= 50 ms  %s\n",
            large, f["MapPage/300/0"], large <= 50 ? "met" : "NOT MET"
        printf "300 KB / 30 KB        %8.2f x                        goal <= 12     %s\n",
            large / small, large <= 12 * small ? "met" : "NOT MET"
        printf "no word once: 30 KB %.2f ms, 300 KB %.2f ms (%.1f x), words found %.2f %%\n",
            t["MapPage/30/1"], t["MapPage/300/1"], t["MapPage/300/1"] / t["MapPage/30/1"],
            f["MapPage/300/1"]
        exit large <= 50 && large <= 12 * small ? 0 : 1
    }' "$csv" || status=1
"$build/app/readalong_bench" "$@" || status=1
exit $status
