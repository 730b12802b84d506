#!/usr/bin/env bash
# Loads the browser build's page in headless Chromium (driven by
# puppeteer-core from npm) and checks that it draws its first frame.
#   scripts/web-check.sh [BUILD_DIR]     (after make web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=$(realpath -m "${1:-$root/build-web}")
[[ -f "$out/ostrevine.html" ]] || { echo "No page in $out: build it with 'make web' first." >&2; exit 1; }
bash "$here/install-deps.sh" "$here/packages-web-check.txt"
check="$out/check"
mkdir -p "$check"
if [[ ! -d "$check/node_modules/puppeteer-core" ]]; then
  (cd "$check" && npm install --no-audit --no-fund --no-save puppeteer-core@22.15.0)
fi
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$out" "$port" >"$check/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/ostrevine.html')" 2>/dev/null && break
  sleep 0.1
done
NODE_PATH="$check/node_modules" node "$root/web/first-frame-check.cjs" \
  "http://127.0.0.1:$port/ostrevine.html" "$check/first-frame.png" "${OV_WEB_CHECK_SECONDS:-60}"
