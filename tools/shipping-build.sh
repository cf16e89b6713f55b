#!/usr/bin/env bash
# The build to ship (and the one bench/run.sh measures): the release build, optimised by a
# profile of the game being played. It builds an instrumented game, lets the autopilot play
# it (whole dives headless, and a while in a window for the drawing and the sound), then
# builds again from those counts. The seeds played are not those the benchmarks measure.
#   tools/shipping-build.sh [BUILD_DIR]      (default: build/shipping)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# What ./play and ./test install, if it is missing.
source "$ROOT/tools/setup.sh"
BUILD=${1:-$ROOT/build/shipping}
JOBS=$(nproc)
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}

# Link-time optimisation too: alone it left the frame's instruction count as it was, but with
# the profile the inlining across files follows the hot paths (a tenth fewer instructions
# a frame with both, a twentieth with the profile alone).
configure() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDEEPBREATH_TESTS=OFF \
        -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON -DDEEPBREATH_PROFILE="$1" >/dev/null
}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM
# Quiet but for the compiler's warnings; the whole log if the build fails.
build() {
    if ! cmake --build "$BUILD" -j"$JOBS" "$@" >"$WORK/build.log" 2>&1; then
        cat "$WORK/build.log" >&2
        exit 1
    fi
    grep -i -A3 'warning' "$WORK/build.log" >&2 || true
}

configure generate
build --target deepbreath
# Counts add up over runs: those of an earlier training (or of older code) must not.
find "$BUILD" -name '*.gcda' -delete
for seed in 11 12; do
    "$BUILD/deepbreath" --headless --autopilot --seed "$seed" --store "$WORK/store$seed" >/dev/null
done
"$BUILD/deepbreath" --autopilot --seed 13 --frames 900 --size 1280x720 --store "$WORK/store13" >/dev/null

configure use
build
echo "shipping build: $BUILD/deepbreath"
