#!/bin/sh
# The build to ship (and the one bench/run.sh measures): the release build, optimised by a
# profile of the game being played. It builds an instrumented game, lets the autopilot play
# it (whole dives headless, and a while in a window for the drawing and the sound), then
# builds again from those counts. The seeds played are not those the benchmarks measure.
#   tools/shipping-build.sh [BUILD_DIR]      (default: build/shipping)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build/shipping}
JOBS=$(nproc)
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}

configure() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDEEPBREATH_TESTS=OFF \
        -DDEEPBREATH_PROFILE="$1" >/dev/null
}

configure generate
cmake --build "$BUILD" --target deepbreath -j"$JOBS" >/dev/null
# Counts add up over runs: those of an earlier training (or of older code) must not.
find "$BUILD" -name '*.gcda' -delete
TRAIN=$(mktemp -d)
trap 'rm -rf "$TRAIN"' EXIT INT TERM
for seed in 11 12; do
    "$BUILD/deepbreath" --headless --autopilot --seed "$seed" --store "$TRAIN/store$seed" >/dev/null
done
"$BUILD/deepbreath" --autopilot --seed 13 --frames 900 --size 1280x720 --store "$TRAIN/store13" >/dev/null

configure use
cmake --build "$BUILD" -j"$JOBS" >/dev/null
echo "shipping build: $BUILD/deepbreath"
