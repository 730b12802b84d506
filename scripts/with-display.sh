#!/usr/bin/env bash
# Runs a command with a display: the current one, or a private Xvfb server
# started for the command and stopped afterwards (software OpenGL either way).
# When no display can be had it says why and stops, rather than letting the
# window tests find no display.
set -euo pipefail
xvfb_pid=""
xvfb_log=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  [[ -n "$xvfb_log" ]] && rm -f "$xvfb_log" || true
}
trap cleanup EXIT
fail() { echo "with-display.sh: $*" >&2; exit 1; }

if [[ -z "${DISPLAY:-}" ]]; then
  command -v Xvfb >/dev/null || fail "no DISPLAY and no Xvfb to start one (install the xvfb package)"
  xvfb_log=$(mktemp "${TMPDIR:-/tmp}/ostrevine-xvfb.XXXXXX")
  # Xvfb picks a free display itself and writes its number once it accepts
  # connections.
  exec {ready}< <(Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp 2>"$xvfb_log" & echo "pid $!"; wait)
  read -r -t 5 _ xvfb_pid <&$ready || fail "Xvfb did not start"
  number=""
  read -r -t "${OV_XVFB_TIMEOUT:-20}" number <&$ready || true
  if [[ -z "$number" ]] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    fail "Xvfb did not come up within ${OV_XVFB_TIMEOUT:-20} s: $(tr '\n' ' ' <"$xvfb_log" | cut -c1-300)"
  fi
  export DISPLAY=":$number"
fi
export LIBGL_ALWAYS_SOFTWARE=1
"$@"
