#!/usr/bin/env bash
# Builds the browser page for ./test, which runs it beside the desktop builds (the web
# libraries take minutes the first time); ctest then runs the browser test on it (WebBrowser).
#   tools/web-for-test.sh
# DEEPBREATH_WEB says what to do where the web tool chain cannot be installed:
#   auto (the default)  say so and let the desktop tests run without the browser test
#   required (CI)       fail
#   off                 build no page at all
# A page that fails to build once the tool chain is there fails ./test whatever the mode.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${DEEPBREATH_WEB:-auto}"
case "$mode" in
    off) echo "web: DEEPBREATH_WEB=off: no browser build"; exit 0 ;;
    auto | required) ;;
    *) echo "web: DEEPBREATH_WEB=\"$mode\" is none of auto, required, off" >&2; exit 2 ;;
esac
mkdir -p build-web
log="$PWD/build-web/web.log"
if ! tools/web-deps.sh </dev/null >"$log" 2>&1; then
    if [ "$mode" = required ]; then
        echo "web: the web tool chain (emscripten, chromium) could not be installed; see $log" >&2
        tail -20 "$log" >&2
        exit 1
    fi
    echo "web: no browser build and no browser test: the web tool chain (emscripten, chromium)" \
        "could not be installed (see $log); the desktop tests run all the same"
    exit 0
fi
start=$SECONDS
if ! ./web >>"$log" 2>&1; then
    echo "web: the browser build failed; see $log" >&2
    tail -30 "$log" >&2
    exit 1
fi
echo "web: page built in $((SECONDS - start)) s (log: $log); ctest runs the browser test"
