#!/usr/bin/env bash
# Runs the browser test against a built page: tests/web/browser-test.sh PAGE_DIR [SCREENSHOT_DIR]
# Node 20 has its WebSocket client behind a flag; later versions have it always.
set -euo pipefail
here="$(dirname "$0")"
flag=""
node -e 'process.exit(typeof WebSocket === "undefined" ? 0 : 1)' && flag="--experimental-websocket"
exec node $flag "$here/BrowserTest.mjs" "$@"
