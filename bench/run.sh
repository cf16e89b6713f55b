#!/bin/sh
# Every performance figure of the game in one go: builds the shipping build in build/perf
# (or $BUILD; tools/shipping-build.sh) and prints figures and ratios against their targets.
# The simulation is also timed on the plain release build ($BUILD-plain), without the
# profile. Nothing here passes or fails on a wall time; the machine it runs on decides the
# numbers. See docs/PERFORMANCE.md.
#   bench/run.sh [seeds]      (default seeds: 1 2 3 4 5)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build/perf}
PLAIN=$BUILD-plain
SEEDS=${*:-1 2 3 4 5}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen

"$ROOT/tools/shipping-build.sh" "$BUILD" >/dev/null
cmake -S "$ROOT" -B "$PLAIN" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDEEPBREATH_TESTS=OFF >/dev/null
cmake --build "$PLAIN" --target deepbreath -j"$(nproc)" >/dev/null
GAME=$BUILD/deepbreath
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM
# One core: the figures are per core, and the runs do not compete with each other.
PIN="taskset -c $(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')"

key() { sed -n "s/^ *\"$1\": *\"\{0,1\}\([^\",]*\)\"\{0,1\},\{0,1\}$/\1/p" "$2"; }
now() { date +%s.%N; }
# The machine's own speed moves: on this shared machine the same loop takes anywhere from
# 20 to 34 ns an object from one second to the next. The engine's bare frame loop, timed at
# that moment, says how fast the machine was then.
speed() {
    echo "machine's speed now: bench/core_frame $($PIN "$BUILD/bench/core_frame" |
        sed -n 's/^ *\([0-9.]*\) ns per object per frame/\1/p') ns per object and frame"
}

echo "== simulation speed: headless autopilot playthrough from a fresh store (target: median >= 1000x real time)"
speed
: >"$WORK/speeds"
: >"$WORK/plainspeeds"
: >"$WORK/rss"
for s in $SEEDS; do
    # The plain build first, its figure kept apart: the same seed's play, without the profile.
    rm -rf "$WORK/store"
    $PIN "$PLAIN/deepbreath" --headless --autopilot --seed "$s" --store "$WORK/store" \
        --report "$WORK/plain.json" >/dev/null || echo "seed $s, plain build: exit status $?"
    awk -v g="$(key gameSeconds "$WORK/plain.json")" -v w="$(key wallSeconds "$WORK/plain.json")" \
        'BEGIN { printf "%.0f\n", g / w }' >>"$WORK/plainspeeds"
    rm -rf "$WORK/store"
    $PIN /usr/bin/time -f %M -o "$WORK/time" "$GAME" --headless --autopilot --seed "$s" \
        --store "$WORK/store" --report "$WORK/r$s.json" || echo "seed $s: exit status $?"
    r=$WORK/r$s.json
    speed=$(awk -v g="$(key gameSeconds "$r")" -v w="$(key wallSeconds "$r")" 'BEGIN { printf "%.0f", g / w }')
    echo "$speed" >>"$WORK/speeds"
    cat "$WORK/time" >>"$WORK/rss"
    printf 'seed %s: %s, %s waves finished, %.0f game s in %.2f wall s = %sx; worst frame %.3f ms (frame %s); peak RSS %.1f MB\n' \
        "$s" "$(key state "$r")" "$(key wavesFinished "$r")" "$(key gameSeconds "$r")" "$(key wallSeconds "$r")" \
        "$speed" "$(awk -v x="$(key worstFrameSeconds "$r")" 'BEGIN { print x * 1000 }')" "$(key worstFrame "$r")" \
        "$(awk -v k="$(cat "$WORK/time")" 'BEGIN { print k / 1024 }')"
done
median() { sort -n "$1" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
echo "median: $(median "$WORK/speeds")x real time"
echo "the plain release build (no profile), run just before each seed: $(tr '\n' ' ' <"$WORK/plainspeeds")= median $(median "$WORK/plainspeeds")x"
speed

# Wall times move by tens of percent on a shared machine; instructions do not. CALLGRIND=1
# counts those of the scene's frames (start-up left out) under valgrind: about 40 s.
if [ "${CALLGRIND:-0}" = 1 ] && command -v valgrind >/dev/null; then
    echo
    echo "== instructions per game frame (callgrind): seed 1, the first 240 game seconds with the autopilot"
    rm -rf "$WORK/store"
    valgrind --tool=callgrind --callgrind-out-file="$WORK/callgrind.out" --toggle-collect='db::Scene::Frame(float)' \
        "$GAME" --headless --autopilot --seed 1 --store "$WORK/store" --game-seconds 240 >/dev/null 2>"$WORK/callgrind.log"
    ir=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$WORK/callgrind.log")
    echo "${ir:-?} instructions in 14400 frames: $(awk -v i="${ir:-0}" 'BEGIN { printf "%.0f", i / 14400 }') per frame"
fi

echo
echo "== memory: peak resident memory of a playthrough (target: <= 150 MB)"
echo "largest over the seeds: $(sort -n "$WORK/rss" | tail -1 | awk '{ printf "%.1f", $1 / 1024 }') MB"
# A windowed run holds the textures too; under llvmpipe GL's copies are the process's own
# memory (on a GPU they would be the card's). 600 frames reach the dive with every page up.
rm -rf "$WORK/store"
/usr/bin/time -f %M -o "$WORK/time" "$GAME" --autopilot --seed 1 --frames 600 --size 1280x720 \
    --store "$WORK/store" >/dev/null 2>&1 || echo "windowed run: exit status $?"
echo "windowed (offscreen, llvmpipe), seed 1, the first 600 frames at 1280x720: $(awk -v k="$(cat "$WORK/time")" 'BEGIN { printf "%.1f", k / 1024 }') MB"

echo
echo "== worst frame (target: <= 0.5 ms), allocations after two waves (target: 0 per frame), busiest frame: seed 1"
echo "-- the autopilot playing (its own decisions included), its input recorded"
$PIN "$BUILD/bench/game_playthrough" --seed 1 --record "$WORK/input.txt" | tee "$WORK/play"
frames=$(sed -n 's/^seed 1: \([0-9]*\) frames.*/\1/p' "$WORK/play")
echo "-- the game alone, replaying that input"
$PIN "$BUILD/bench/game_playthrough" --seed 1 --input "$WORK/input.txt" --frames "$frames" \
    --frame-times "$WORK/times1" | tee "$WORK/replay"
# A frame's CPU time in one run also holds whatever the machine did to the core meanwhile
# (on a shared virtual machine, time taken by the host counts as ours). The same frames
# replayed twice more: each frame's cost is the least of its three times.
for run in 2 3; do
    $PIN "$BUILD/bench/game_playthrough" --seed 1 --input "$WORK/input.txt" --frames "$frames" \
        --frame-times "$WORK/times$run" >/dev/null
done
paste "$WORK/times1" "$WORK/times2" "$WORK/times3" | awk -F'\t' '
    { t = $2; if ($5 < t) t = $5; if ($8 < t) t = $8; if (t > worst) { worst = t; frame = $1; wave = $3 } }
    END { printf "worst frame, the least of three replays of each frame (thread CPU time): %.3f ms, frame %s, %s\n", worst, frame, wave }'

echo
echo "== rendering the busiest frames at 1280x720, ours against SDL_Renderer (target: ratio <= 1.0), draw calls (target: <= 20)"
# What is on screen follows the view's size, so the busiest frame is looked for with the
# autopilot playing at the rendering's 1280x720 (input recorded in portrait would play
# another game there). Both renderers draw in the same process, so llvmpipe's threads and
# the core are the same for both: once on one core with llvmpipe drawing in one thread,
# once free on all cores.
drawn=$($PIN "$BUILD/bench/game_playthrough" --seed 1 --render-size | sed -n 's/^busiest frame: \([0-9]*\).*/\1/p')
first=$((drawn > 30 ? drawn - 30 : 0))
echo "busiest frame at 1280x720: $drawn"
speed
# One run's ratio moves by several percent with the machine: three runs of each, and their median.
render() {
    : >"$WORK/ratios"
    for run in 1 2 3; do
        "$@" --seed 1 --render-frame "$first" | tee "$WORK/render"
        sed -n 's/^render ratio ours\/SDL_Renderer: \([0-9.]*\).*/\1/p' "$WORK/render" >>"$WORK/ratios"
    done
    echo "render ratio, median of the three runs: $(median "$WORK/ratios") ($(sort -n "$WORK/ratios" | tr '\n' ' '| sed 's/ $//'))"
}
echo "-- one core, LP_NUM_THREADS=1"
(export LP_NUM_THREADS=1; render $PIN "$BUILD/bench/game_playthrough")
echo "-- all cores, llvmpipe's own thread count"
render "$BUILD/bench/game_playthrough"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "== start-up (target: <= 0.5 s), median of 5, process start to exit after the first frame"
startup() {
    : >"$WORK/starts"
    for i in 1 2 3 4 5; do
        rm -rf "$WORK/store"
        t0=$(now)
        "$@" --store "$WORK/store" --frames 1 >/dev/null 2>&1
        t1=$(now)
        awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }' >>"$WORK/starts"
    done
    sort -n "$WORK/starts" | awk '{ a[NR] = $1 } END { printf "%.3f s\n", a[3] }'
}
echo "first headless frame: $(startup "$GAME" --headless)"
echo "first rendered frame: $(startup "$GAME")"

echo
echo "== the subsystem benchmarks"
for b in "$BUILD"/bench/*; do
    [ -f "$b" ] && [ -x "$b" ] && [ "$(basename "$b")" != game_playthrough ] || continue
    echo "-- $(basename "$b")"
    $PIN "$b" 2>&1 | grep -v '^\*\*\*'
done
