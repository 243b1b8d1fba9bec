#!/usr/bin/env bash
# A fresh client's /healthz and world-list latency (100,000 records) while HELD connections (half trickling a request head, half
# idle keep-alive) are open against karvolin-services on a free loopback port; then SIGTERM, timed.
#   bench/services/run-slow-clients.sh [BUILD_DIR] [HELD] [SAMPLES] [SERVICE_BINARY]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
held=${2:-1000}
samples=${3:-300}
binary=${4:-$build/bin/karvolin-services}
work=$(mktemp -d /tmp/kvs-slow.XXXXXX)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill -KILL "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

extra=()
if "$binary" --help | grep -q -- --max-connections-per-address; then
  extra=(--max-connections 4096 --max-connections-per-address 100000 --request-timeout 600 --keep-alive-timeout 600)
fi
"$build/bench/services/services_seed_scores" "$work/bench.db" 100000 >/dev/null
"$binary" --listen 127.0.0.1:0 --database "$work/bench.db" --key-file "$work/key" --outbox "$work/outbox" \
  --daily-records "" "${extra[@]}" 2>"$work/service.log" &
server_pid=$!
port=$(service_port "$work/service.log")
# The service's thread count is sampled every 20 ms from here to the stop; its peak is reported.
( peak=0
  while [ -r "/proc/$server_pid/status" ]; do
    t=$(awk '/^Threads:/ {print $2}' "/proc/$server_pid/status" 2>/dev/null || true)
    if [ -n "$t" ] && [ "$t" -gt "$peak" ]; then peak=$t; echo "$peak" >"$work/threads.peak"; fi
    sleep 0.02
  done ) &
sampler_pid=$!
# Deadlines are lifted so the held connections stay for the whole run.
"$build/bench/services/services_slow_clients_bench" "$port" "$held" "$samples" >"$work/bench.out" &
bench_pid=$!
for _ in $(seq 1 1200); do grep -q holding "$work/bench.out" && break; sleep 0.1; done
cat "$work/bench.out"
# The service's own cost of the held connections.
grep -E '^(Threads|VmRSS|VmHWM):' "/proc/$server_pid/status" | tr -s '\t ' ' ' | sed 's/^/service /'
echo "service threads at peak so far: $(cat "$work/threads.peak" 2>/dev/null || echo 0)"
# SIGTERM while every held connection is still open.
start=$(date +%s%N)
kill -TERM "$server_pid"
( sleep 15; kill -KILL "$server_pid" 2>/dev/null ) &
watchdog=$!
wait "$server_pid" || true
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
kill "$watchdog" 2>/dev/null || true
server_pid=
echo "SIGTERM with the connections open: exited after $elapsed ms (killed at 15000)"
kill "$sampler_pid" 2>/dev/null || true
wait "$sampler_pid" 2>/dev/null || true
echo "service threads at peak: $(cat "$work/threads.peak" 2>/dev/null || echo 0)"
kill "$bench_pid" 2>/dev/null || true
wait "$bench_pid" 2>/dev/null || true
