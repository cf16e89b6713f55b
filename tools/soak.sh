#!/usr/bin/env bash
# A long autopilot run headless: the game is played, its ending watched and restarted from
# the ending's restart button (DEEPBREATH_AUTOPILOT_LOOP=1), again and again, for GAME_SECONDS
# of game time (default ten game-hours). It fails on a crash, a logged error, or growth of
# resident memory after the first loop; the scene's object count and the creature pools are
# printed per loop (pools grow on demand to the largest crowd seen, so they may creep up
# when a rarer crowd comes).
#   tools/soak.sh [EXE] [GAME_SECONDS] [SEED]
set -euo pipefail
exe="${1:-build/release/deepbreath}"
seconds="${2:-36000}"
seed="${3:-4}"
work="${SOAK_DIR:-$(mktemp -d)}"
mkdir -p "$work"
echo "soak: $exe, $seconds game seconds, seed $seed, files in $work"

DEEPBREATH_AUTOPILOT_LOOP=1 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen \
    "$exe" --headless --autopilot --seed "$seed" --store "$work/store" --report "$work/report.json" \
    --game-seconds "$seconds" 2>"$work/stderr.log" &
pid=$!
# Resident memory seen from outside, every two seconds, as a second witness.
: >"$work/rss.tsv"
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && printf '%s\t%s\n' "$(date +%s)" "$rss" >>"$work/rss.tsv"
    sleep 2
done
status=0
wait "$pid" || status=$?

python3 - "$work" "$status" <<'PY'
import json, os, sys
work, status = sys.argv[1], int(sys.argv[2])
problems = []
if status != 0:
    problems.append(f"the game exited with status {status}")
try:
    r = json.load(open(os.path.join(work, "report.json")))
except Exception as e:
    sys.exit(f"soak: no report ({e}); status {status}")
loops = r.get("loops", [])
print(f"game seconds {r['gameSeconds']:.0f}, wall seconds {r['wallSeconds']:.0f}, frames {r['frames']}, "
      f"loops {len(loops)}, errors {r['errors']}, warnings {r['warnings']}, "
      f"scene objects {r.get('sceneObjects')}, pool creatures {r.get('poolCreatures')}")
print("loop  gameSeconds  sceneObjects  poolCreatures  residentKB")
for i, f in enumerate(loops, 1):
    print(f"{i:4}  {f['gameSeconds']:11.0f}  {f['sceneObjects']:12}  {f['poolCreatures']:13}  {f['residentKB']:10}")
rss = [int(l.split()[1]) for l in open(os.path.join(work, "rss.tsv")) if l.strip()]
if rss:
    print(f"resident KB sampled from outside: first {rss[0]}, max {max(rss)}, last {rss[-1]}")
if r.get("errors") != 0:
    problems.append(f"{r.get('errors')} errors logged")
if len(loops) < 2:
    problems.append("fewer than two loops: nothing to compare")
else:
    second = loops[1]
    grown = loops[-1]["sceneObjects"] - second["sceneObjects"]
    print(f"after the first loop: scene objects {second['sceneObjects']} -> {loops[-1]['sceneObjects']} "
          f"({grown:+}), pool creatures {second['poolCreatures']} -> {loops[-1]['poolCreatures']}")
    # Resident memory moves by a page here and there; a leak shows as a steady climb.
    slack = 1024 + second["residentKB"] // 100
    if loops[-1]["residentKB"] > second["residentKB"] + slack:
        problems.append(f"resident memory grew from {second['residentKB']} KB to {loops[-1]['residentKB']} KB")
if problems:
    sys.exit("soak failed: " + "; ".join(problems))
print("soak held")
PY
