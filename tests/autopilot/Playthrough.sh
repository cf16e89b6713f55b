#!/usr/bin/env bash
# A whole game, splash to ending, played by the autopilot headless: it must be completed
# with all four boss heads lost and nothing logged as an error. The seed's run is
# repeatable, so a failure here is a change in the game, not luck.
set -euo pipefail
exe="$1"
seed="${2:-4}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$exe" --headless --autopilot --seed "$seed" --store "$work/store" --report "$work/report.json" \
    --game-seconds 3000
python3 - "$work/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
print({k: r.get(k) for k in ("completed", "bossHeadsLost", "frogsSaved", "deaths", "wavesFinished",
                              "gameSeconds", "errors", "warnings", "state")})
problems = []
if r.get("completed") is not True: problems.append("the game was not completed")
if r.get("bossHeadsLost") != 4: problems.append(f"boss heads lost: {r.get('bossHeadsLost')}, not 4")
if r.get("errors") != 0: problems.append(f"{r.get('errors')} errors were logged")
if problems:
    sys.exit("; ".join(problems))
PY
