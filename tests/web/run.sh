#!/usr/bin/env bash
# Builds the web edition and tries it: under node (tests/web/node_test.mjs)
# and in a headless Chromium (tests/web/browser_test.py).
#   tests/web/run.sh [build folder] [terminal binary]    (default: build-web)
# With the terminal binary, the page's recordings are replayed with it.
# Exits with 77, which CTest counts as skipped, when Emscripten, node, npm,
# msgfmt, Chromium or Python's websockets module is missing.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mkdir -p "${1:-$source/build-web}" && cd "${1:-$source/build-web}" && pwd)

skip() {
  echo "web edition not tried: $1" >&2
  exit 77
}
for tool in emcmake emcc node npm msgfmt; do
  command -v "$tool" >/dev/null || skip "$tool is missing (Debian: emscripten nodejs npm gettext)"
done
command -v chromium >/dev/null || skip "chromium is missing (Debian: chromium)"
python=
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import websockets' 2>/dev/null; then
    python=$candidate
    break
  fi
done
[ -n "$python" ] || skip "Python's websockets module is missing (Debian: python3-websockets)"

emcmake cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
nice cmake --build "$build" -j2
node "$source/tests/web/node_test.mjs" "$build/site" "$source"
"$python" "$source/tests/web/browser_test.py" "$build/site" "$source" "$build" ${2:+"$2"}
