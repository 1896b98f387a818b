#!/usr/bin/env bash
# Player start-up until the welcome page has loaded, against a bare QWebEngineView
# loading the same page. Both run as whole processes, alternately, several times;
# the medians of wall time and peak memory (resident set of the process) are compared.
set -euo pipefail
app="$ORVANTA_BUILD_DIR/app"
runs=${RUNS:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A three-page project, written with the player's own record layout.
project="$work/Bench Show.Ovd"
python3 - "$project" <<'PY'
import struct, sys, os
def text(s): b = s.encode('cp1252'); return struct.pack('<HH', 8, len(b)) + b
recs = {1: text("Benchmark"), 2: text("Three pages"), 3: text(""), 4: text(""), 5: text(""),
        6: text(""), 7: struct.pack('<Hi', 3, 255), 8: struct.pack('<Hi', 3, 0),
        9: struct.pack('<Hi', 3, 0xFFFFFF), 10: struct.pack('<Hi', 3, 0x402010),
        11: text(""), 12: text("1"), 13: struct.pack('<Hd', 5, 150)}
n = 20
for i in range(1, 4):
    n += 1; recs[n] = text("Page %d" % i)
    n += 1; recs[n] = text("p%d.htm" % i)
out = bytearray(max(recs) * 128)
for k, v in recs.items():
    out[(k - 1) * 128:(k - 1) * 128 + len(v)] = v
open(sys.argv[1], "wb").write(out)
data = sys.argv[1][:-4] + "_Data"
os.makedirs(data)
for i in range(1, 4):
    open(os.path.join(data, "p%d.htm" % i), "w").write("<h1>Page %d</h1>" % i)
PY

measure() { # prints "seconds kilobytes"
    /usr/bin/time -f "%e %M" -o "$work/t" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    cat "$work/t"
}

: >"$work/player"; : >"$work/bare"
for _ in $(seq "$runs"); do
    measure "$app/bench_player_startup" "$project" >>"$work/player"
    measure "$app/bench_bare_view" "$app/Welcome.htm" >>"$work/bare"
done

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
pt=$(cut -d' ' -f1 "$work/player" | median); pm=$(cut -d' ' -f2 "$work/player" | median)
bt=$(cut -d' ' -f1 "$work/bare" | median); bm=$(cut -d' ' -f2 "$work/bare" | median)
awk -v pt="$pt" -v bt="$bt" -v pm="$pm" -v bm="$bm" 'BEGIN {
    printf "player start-up: %.2f s, %d MB   bare view: %.2f s, %d MB\n", pt, pm/1024, bt, bm/1024
    printf "wall time ratio %.2fx (goal <= 1.3x), peak memory ratio %.2fx (goal <= 1.3x)\n", pt/bt, pm/bm
}'
