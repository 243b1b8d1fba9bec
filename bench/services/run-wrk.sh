#!/usr/bin/env bash
# Load test of karvolin-services with wrk: seeds 100,000 score records, starts the service on a
# free loopback port, runs post and world-list loads for a bounded time each, then stops it.
#   bench/services/run-wrk.sh [BUILD_DIR] [SECONDS] [CONNECTIONS] [DATABASE]
# DATABASE defaults to a fresh SQLite file; a postgresql:// address must name an empty database.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
seconds=${2:-10}
connections=${3:-32}
work=$(mktemp -d /tmp/kvs-bench.XXXXXX)
database=${4:-$work/bench.db}
server_pid=

cleanup() {
  if [ -n "$server_pid" ]; then kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$build/bench/services/services_seed_scores" "$database" 100000
"$build/bin/karvolin-services" --listen 127.0.0.1:0 --database "$database" --key-file "$work/key" \
  --outbox "$work/outbox" --daily-records "" --post-limit 1000000 --threads 64 \
  --max-connections-per-address 100000 2>"$work/service.log" &
server_pid=$!
port=$(service_port "$work/service.log")
echo "service on 127.0.0.1:$port, $(grep -o '[0-9]* records loaded' "$work/service.log")"

for load in world post; do
  echo "== $load: wrk -t2 -c$connections -d${seconds}s --latency"
  wrk -t2 -c"$connections" -d"${seconds}s" --latency -s "$here/$load.lua" "http://127.0.0.1:$port"
done
