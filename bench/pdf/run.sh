#!/usr/bin/env bash
# Called by bench/run inside its display and sound session: the import of a
# 50-slide and a 100-slide deck (median of three each), then the marks and the
# reading order over a deck of 24 slides read in the player's page view.
set -euo pipefail
bench="${ORVANTA_BUILD_DIR:?}/bench/pdf_bench"
t50=$("$bench" import 50)
t100=$("$bench" import 100)
read -r words on order < <("$bench" marks)
awk -v a="$t50" -v b="$t100" -v w="$words" -v o="$on" -v r="$order" 'BEGIN {
    ok = 1
    printf "import of 50 slides   %6.2f s     goal <= 5 s       %s\n", a, (a <= 5) ? "met" : "NOT MET"
    ok = ok && (a <= 5)
    printf "100 slides / 50       %6.2f x     goal <= 2.2 x     %s\n", b / a, (b <= 2.2 * a) ? "met" : "NOT MET"
    ok = ok && (b <= 2.2 * a)
    p = (w > 0) ? 100 * o / w : 0
    printf "marks on their word   %6.2f %%     goal >= 98 %%      %s   (%d of %d words)\n", p, (p >= 98) ? "met" : "NOT MET", o, w
    ok = ok && (p >= 98)
    printf "words in order        %6.2f %%     goal >= 99 %%      %s\n", 100 * r, (r >= 0.99) ? "met" : "NOT MET"
    ok = ok && (r >= 0.99)
    exit ok ? 0 : 1
}'
