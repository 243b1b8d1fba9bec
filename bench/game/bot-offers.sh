#!/usr/bin/env bash
# Whether the autopilot completes missions and challenges in ordinary runs, and how soon.
#   bench/game/bot-offers.sh [BUILD_DIR] [RECORDS] [SECONDS]
# Record n of the shipped rotation's missions and challenges is served alone (a service of its own
# on a free loopback port) and played with seed n from a fresh data folder, the first run being
# the tutorial; the figure is the game time at which each was paid, or "-" when not within SECONDS.
set -euo pipefail
build=${1:-build}
records=${2:-12}
seconds=${3:-240}
exe="$build/bin/karvolin" services="$build/bin/karvolin-services"
rotation="$(dirname "$0")/../../content/data/services/daily-records.json"
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid"; rm -rf "$work"' EXIT
step=5
printf "%-5s %-28s %-10s %-30s %-10s\n" seed mission paid_s challenge paid_s
for n in $(seq 1 "$records"); do
  python3 - "$rotation" "$n" > "$work/r$n.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1])); n = int(sys.argv[2]) - 1
print(json.dumps({"missions": [d["missions"][n % len(d["missions"])]],
                  "challenges": [d["challenges"][n % len(d["challenges"])]]}))
PY
  "$services" --listen 127.0.0.1:0 --database "$work/db$n" --key-file "$work/key$n" --daily-records "$work/r$n.json" \
    > "$work/svc$n.log" 2>&1 &
  pid=$!
  until grep -qs 'listening on' "$work/svc$n.log"; do sleep 0.05; done
  port=$(grep -o 'listening on 127.0.0.1:[0-9]*' "$work/svc$n.log" | grep -o '[0-9]*$')
  : > "$work/s$n.txt"
  for t in $(seq $step $step "$seconds"); do printf 'wait %s\ndump %s/d%s-%s.json\n' $step "$work" "$n" "$t" >> "$work/s$n.txt"; done
  "$exe" --headless --bot --seed "$n" --scene LoadData --data-dir "$work/g$n" --services "http://127.0.0.1:$port" \
    --script "$work/s$n.txt" --dump "$work/end$n.json" 2>/dev/null
  kill "$pid"; wait "$pid" 2>/dev/null || true; pid=
  python3 - "$work" "$n" "$step" "$seconds" <<'PY'
import json, sys
work, n, step, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
mission = challenge = "-"; m0 = c0 = ""
for t in range(step, seconds + 1, step):
    m = json.load(open(f"{work}/d{n}-{t}.json"))["modules"]
    m0, c0 = m0 or m["dataMissionsUse"], c0 or m["dataChallengeUse"]
    if mission == "-" and m["dataMissionsOld"]: mission = str(t)
    if challenge == "-" and m["dataChallengeOld"]: challenge = str(t)
print(f"{n:<5} {m0.split(';')[1] if m0 else '?':<28} {mission:<10} {c0.split(';')[1] if c0 else '?':<30} {challenge:<10}")
PY
done
