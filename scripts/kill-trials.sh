#!/usr/bin/env bash
# Starts two copies of the game together on one fresh data directory, kills
# both at a random moment of their first start (when every file is written)
# and checks that each file left is either absent or whole. Repeats N times.
# Usage: kill-trials.sh EXECUTABLE [N=200]
set -euo pipefail
game="${1:?usage: kill-trials.sh EXECUTABLE [TRIALS]}"
trials="${2:-200}"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ostrevine-kill-trials.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
torn=0 refused=0
for ((i = 1; i <= trials; i++)); do
  data="$scratch/d$i"
  "$game" --headless --seconds 5 --data-dir "$data" >/dev/null 2>"$scratch/a.err" & a=$!
  "$game" --headless --seconds 5 --data-dir "$data" >/dev/null 2>"$scratch/b.err" & b=$!
  sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"
  kill -KILL "$a" "$b" 2>/dev/null || true
  wait "$a" "$b" 2>/dev/null || true
  grep -qs "is in use by another copy" "$scratch/a.err" "$scratch/b.err" && refused=$((refused + 1))
  for f in prefs.json GameData.Quarnvale; do
    [[ -e "$data/$f" ]] || continue
    if [[ ! -s "$data/$f" ]]; then echo "trial $i: $f is empty"; torn=$((torn + 1)); fi
  done
  if [[ -e "$data/prefs.json" ]] && ! "$game" --dump-prefs --data-dir "$data" >/dev/null 2>"$scratch/dump.err"; then
    echo "trial $i: $(cat "$scratch/dump.err")"; torn=$((torn + 1))
  fi
  if [[ -e "$data/GameData.Quarnvale" ]] && ! "$game" --dump-save --data-dir "$data" >/dev/null 2>"$scratch/dump.err"; then
    echo "trial $i: $(cat "$scratch/dump.err")"; torn=$((torn + 1))
  fi
  rm -rf "$data"
done
echo "kill trials: $trials trials, $torn torn or empty files, the second copy refused in $refused of them"
[[ $torn -eq 0 ]]
