#!/usr/bin/env bash
# Runs every test through CTest. Window tests need a display: without one,
# a private Xvfb server is started for the run and stopped afterwards.
set -euo pipefail
build="${1:-build}"
xvfb_pid=""
cleanup() { [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [[ -z "${DISPLAY:-}" ]] && command -v Xvfb >/dev/null; then
  for n in $(seq 91 120); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
    export DISPLAY=":$n"
    break
  done
fi
export LIBGL_ALWAYS_SOFTWARE=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
