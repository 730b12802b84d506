#!/usr/bin/env bash
# The display runner and the window tests under CI=true: a display that is
# broken must turn into a failure, never into skipped (and so green) tests.
# Arguments: the source folder and the build folder.
set -uo pipefail
src="$1" build="$2"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ostrevine-display-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
check() { # description, expected: fail|pass, command...
  local what="$1" expect="$2"; shift 2
  "$@" >"$scratch/out" 2>&1
  local rc=$?
  if [[ $expect == fail && $rc -eq 0 ]] || [[ $expect == pass && $rc -ne 0 ]]; then
    echo "FAILED: $what (exit $rc)"; sed 's/^/    /' "$scratch/out" | tail -20; failures=$((failures + 1))
  else
    echo "ok: $what (exit $rc)"
  fi
}
expect_output() { # description, fragment
  if grep -qF -- "$2" "$scratch/out"; then echo "ok: $1"; else echo "FAILED: $1: no '$2' in:"; sed 's/^/    /' "$scratch/out" | tail -20; failures=$((failures + 1)); fi
}

# An Xvfb that cannot start: the runner stops with a clear error.
mkdir -p "$scratch/bin"
printf '#!/bin/sh\necho "Fatal server error: no screens" >&2\nexit 1\n' >"$scratch/bin/Xvfb"
chmod +x "$scratch/bin/Xvfb"
check "with-display.sh stops when Xvfb fails" fail \
  env -u DISPLAY PATH="$scratch/bin:$PATH" OV_XVFB_TIMEOUT=5 bash "$src/scripts/with-display.sh" true
expect_output "it says why" "with-display.sh: Xvfb did not come up"
expect_output "with the server's own words" "Fatal server error: no screens"

# An Xvfb that hangs without ever accepting connections.
printf '#!/bin/sh\nexec sleep 30\n' >"$scratch/bin/Xvfb"
check "with-display.sh stops when Xvfb never comes up" fail \
  env -u DISPLAY PATH="$scratch/bin:$PATH" OV_XVFB_TIMEOUT=2 bash "$src/scripts/with-display.sh" true

# A broken display under CI=true (the X11 driver, as under Xvfb, pointed at a
# display that is not there): window tests fail with a message.
if [[ -x "$build/test_window" ]]; then
  check "a window test fails under CI=true on a broken display" fail \
    env CI=true SDL_VIDEODRIVER=x11 DISPLAY=:31999 "$build/test_window"
  expect_output "and says it cannot open its display" "CI=true and this window test cannot open its display"
  check "outside CI the same window tests are skipped" pass \
    env -u CI SDL_VIDEODRIVER=x11 DISPLAY=:31999 "$build/test_window"
fi
exit $((failures > 0))
