#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (default 60) on its seed corpus, in build/fuzz.
# ./test runs the same targets for a few seconds; this is for longer hunts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDEEPBREATH_TESTS=OFF -DDEEPBREATH_BENCH=OFF -DDEEPBREATH_FUZZ=ON -DDEEPBREATH_SANITIZE=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen DEEPBREATH_ASSETS="$root/assets"
status=0
for corpus in "$root"/fuzz/corpus/*/; do
    target="$(basename "$corpus")"
    work="$build/corpus/$target"
    mkdir -p "$work"
    echo "fuzzing $target for ${seconds}s"
    # A fresh work folder gathers what the run finds; the seed corpus stays as checked in.
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=1024 \
        -timeout=5 -artifact_prefix="$build/$target-" "$work" "$corpus" >"$build/$target.log" 2>&1; then
        echo "$target found a fault; see $build/$target.log" >&2
        tail -n 30 "$build/$target.log" >&2
        status=1
    fi
done
exit $status
