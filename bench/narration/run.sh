#!/usr/bin/env bash
# Called by bench/run inside its display and sound session.
set -euo pipefail
exec "${ORVANTA_BUILD_DIR:?}/bench/bin/narration_bench" "$@"
