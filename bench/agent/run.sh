#!/usr/bin/env bash
# Runs the agent benchmarks and prints each against its goal.
set -euo pipefail
build=${ORVANTA_BUILD_DIR:?}
csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
ORVANTA_APP_DIR="$build/app" "$build/bench/agent_bench" --benchmark_repetitions=40 \
    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.1 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv "$@" >"$csv"
# Median real times; a ratio is the benchmark's time over its baseline's.
awk -F, '
    $1 ~ /_median"?$/ { name = $1; gsub(/"|\/real_time_median|_median/, "", name); t[name] = $3; u[name] = $5 }
    END {
        printf "LoadAgent          %8.3f %s   read + decode %8.3f %s   ratio %.2f (goal <= 1.5)\n",
            t["LoadAgent"], u["LoadAgent"], t["ReadFileAndDecode"], u["ReadFileAndDecode"],
            t["LoadAgent"] / t["ReadFileAndDecode"]
        printf "MakeRegion         %8.1f %s   every pixel   %8.1f %s   ratio %.2f (goal <= 2)\n",
            t["MakeRegion"], u["MakeRegion"], t["ReadEveryPixel"], u["ReadEveryPixel"],
            t["MakeRegion"] / t["ReadEveryPixel"]
        ok = t["LoadAgent"] <= 1.5 * t["ReadFileAndDecode"] && t["MakeRegion"] <= 2 * t["ReadEveryPixel"]
        exit ok ? 0 : 1
    }' "$csv"
