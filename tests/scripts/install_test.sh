#!/usr/bin/env bash
# Installs the built game into a scratch prefix, moves the prefix, and starts
# it from an unrelated folder: data tables and font come from the prefix. The
# desktop entry and the AppStream metadata pass Debian's validators.
# Arguments: the source folder and the build folder.
set -euo pipefail
src="$1" build="$2"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ostrevine-install-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
mv "$scratch/prefix" "$scratch/moved"
for f in bin/ostrevine share/ostrevine/data/economy.json share/ostrevine/data/ui/boot.json \
         share/ostrevine/data/ui/home.json share/applications/ostrevine.desktop \
         share/icons/hicolor/scalable/apps/ostrevine.svg share/metainfo/org.ostrevine.ostrevine.metainfo.xml; do
  [[ -e "$scratch/moved/$f" ]] || { echo "FAILED: $f is not installed"; exit 1; }
done
grep -qx "Exec=ostrevine" "$scratch/moved/share/applications/ostrevine.desktop"
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "FAILED: no $tool (scripts/install-deps.sh installs it)"; exit 1; }
done
desktop-file-validate "$scratch/moved/share/applications/ostrevine.desktop" ||
  { echo "FAILED: desktop-file-validate refuses the desktop entry"; exit 1; }
appstreamcli validate --no-net "$scratch/moved/share/metainfo/org.ostrevine.ostrevine.metainfo.xml" ||
  { echo "FAILED: appstreamcli refuses the AppStream metadata"; exit 1; }
mkdir "$scratch/elsewhere" && cd "$scratch/elsewhere"
"$scratch/moved/bin/ostrevine" --version | grep -q "^ostrevine "
if ! "$scratch/moved/bin/ostrevine" --headless --seconds 1 --data-dir "$scratch/data" 2>"$scratch/err"; then
  echo "FAILED: the installed game did not run"; cat "$scratch/err"; exit 1
fi
if grep -q "error" "$scratch/err"; then echo "FAILED: errors from the installed game"; cat "$scratch/err"; exit 1; fi
# Without its share folder it names the path it looked in.
mv "$scratch/moved/share" "$scratch/share-away"
"$scratch/moved/bin/ostrevine" --headless --seconds 0.1 --data-dir "$scratch/data" 2>"$scratch/err" || true
grep -q "$scratch/moved/share/ostrevine/data/" "$scratch/err" || { echo "FAILED: no path named"; cat "$scratch/err"; exit 1; }
echo "ok: installed, moved and started from another folder"
