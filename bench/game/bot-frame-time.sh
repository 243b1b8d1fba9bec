#!/usr/bin/env bash
# CPU time per frame of the whole game, headless, with the autopilot playing.
#   bench/game/bot-frame-time.sh [BUILD_DIR] [SEEDS] [FRAMES]
# Each seed plays from a fresh data folder (the first run is the tutorial) for FRAMES frames at
# 60 Hz; the figure is user+system CPU of the process divided by its frames.
set -euo pipefail
build=${1:-build}
seeds=${2:-5}
frames=${3:-10800}
exe="$build/bin/karvolin"
[ -x "$exe" ] || { echo "no $exe: build the karvolin target first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf "%-6s %-12s %-10s %-10s %-8s\n" seed cpu_us/frame survived_s crashes speed
for seed in $(seq 1 "$seeds"); do
  /usr/bin/time -f "%U %S" -o "$work/time" \
    "$exe" --headless --bot --seed "$seed" --data-dir "$work/d$seed" --frames "$frames" --dump "$work/dump.json" 2>/dev/null
  read -r user sys < "$work/time"
  python3 - "$work/dump.json" "$user" "$sys" "$frames" "$seed" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
cpu = (float(sys.argv[2]) + float(sys.argv[3])) / int(sys.argv[4]) * 1e6
b = d["bot"]
print(f"{sys.argv[5]:<6} {cpu:<12.1f} {b['secondsSurvived']:<10.1f} {b['crashes']:<10} {d['modules']['speedGame']:<8.3f}")
PY
done
