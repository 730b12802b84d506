#!/usr/bin/env bash
# Runs every test through CTest. Window tests need a display: without one,
# with-display.sh starts a private Xvfb server for the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="${1:-build}"
exec bash "$here/with-display.sh" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
