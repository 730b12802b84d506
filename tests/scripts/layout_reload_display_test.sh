#!/usr/bin/env bash
# F5 in a window builds the current scene again from its data: a layout of
# data/ui edited on disk while the game runs shows after the key, without a
# rebuild. The game runs from a scratch copy of its share folder, so the
# source tree's layouts are never touched.
# Arguments: the source folder and the build folder.
set -euo pipefail
src="$1" build="$2"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ostrevine-reload-test.XXXXXX")
game=""
trap '[[ -n "$game" ]] && kill "$game" 2>/dev/null; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin/share/ostrevine"
ln "$build/ostrevine" "$scratch/bin/ostrevine" 2>/dev/null || cp "$build/ostrevine" "$scratch/bin/ostrevine"
cp -rL "$src/data" "$scratch/bin/share/ostrevine/data"
cp -rL "$build/share/ostrevine/fonts" "$scratch/bin/share/ostrevine/fonts"
cat >"$scratch/script" <<'SCRIPT'
0 wait 30 text BootCanvas/AboutUsPanel/Title = ABOUT US
+4 key F5 down
+0.1 key F5 up
+0 wait 20 text BootCanvas/AboutUsPanel/Title = ABOUT THE TEAM
+0 quit
SCRIPT
bash "$src/scripts/with-display.sh" "$scratch/bin/ostrevine" --data-dir "$scratch/data" --script "$scratch/script" \
  --log "$scratch/log" 2>"$scratch/err" &
game=$!
# Once the scene is built (the window opens after it), its layout changes on disk.
for _ in $(seq 1 300); do
  grep -q "frame cap:" "$scratch/log" 2>/dev/null && break
  sleep 0.1
done
sed -i 's/"text": "ABOUT US"/"text": "ABOUT THE TEAM"/' "$scratch/bin/share/ostrevine/data/ui/boot.json"
status=0
wait "$game" || status=$?
game=""
if [[ $status -ne 0 ]]; then echo "FAILED: the game exited with $status"; tail -20 "$scratch/err"; exit 1; fi
grep -q "F5: reloading scene Boot" "$scratch/log" || { echo "FAILED: no reload logged"; exit 1; }
echo "ok: F5 rebuilt the scene from the edited layout"
