#!/usr/bin/env bash
# Posts and world lists of two builds of karvolin-services, run in turns so both meet the same
# machine: ROUNDS rounds of run-wrk.sh each, on SQLite and, given an admin address, on a fresh
# PostgreSQL database per run. Prints requests/s and p99 of every run, then the medians.
#   bench/services/compare-builds.sh BUILD_A BUILD_B [SECONDS] [CONNECTIONS] [ROUNDS] [POSTGRES_ADMIN_URL]
# POSTGRES_ADMIN_URL names a server and a database to connect to for CREATE DATABASE, for example
# postgresql://postgres@127.0.0.1:5432/postgres; the databases made are dropped afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
a=$1 b=$2
seconds=${3:-10}
connections=${4:-64}
rounds=${5:-3}
admin=${6:-}
results=$(mktemp /tmp/kvs-compare.XXXXXX)
made=()
cleanup() {
  for name in "${made[@]}"; do psql -q "$admin" -c "DROP DATABASE IF EXISTS $name" >/dev/null 2>&1 || true; done
  rm -f "$results"
}
trap cleanup EXIT

# run BUILD STORAGE DATABASE: appends "build storage load req/s p99" lines.
run() {
  local build=$1 storage=$2 database=${3:-}
  "$here/run-wrk.sh" "$build" "$seconds" "$connections" $database 2>&1 | awk -v build="$build" -v storage="$storage" '
    /^== / { load = $2; sub(":", "", load) }
    / 99% / { p99 = $2 }
    /Requests\/sec/ { print build, storage, load, $2, p99 }' | tee -a "$results"
}

storages=(sqlite)
[ -n "$admin" ] && storages+=(postgresql)
for round in $(seq 1 "$rounds"); do
  for storage in "${storages[@]}"; do
    for build in "$a" "$b"; do
      if [ "$storage" = postgresql ]; then
        name=kvs_compare_$$_${round}_$([ "$build" = "$a" ] && echo a || echo b)
        psql -q "$admin" -c "CREATE DATABASE $name" >/dev/null
        made+=("$name")
        run "$build" postgresql "${admin%/*}/$name"
      else
        run "$build" sqlite
      fi
    done
  done
done

echo "== medians over $rounds rounds (${connections} connections, ${seconds} s each)"
# p99 is printed by wrk with its unit (us, ms, s); medians compare it in milliseconds.
awk '{ v = $5; ms = v + 0; if (v ~ /us$/) ms /= 1000; else if (v ~ /[0-9]s$/ && v !~ /ms$/) ms *= 1000;
       key = $1 " " $2 " " $3; rps[key] = rps[key] " " $4; p99[key] = p99[key] " " ms }
     END { for (key in rps) print key, rps[key], "|", p99[key] }' "$results" | sort |
  while read -r build storage load rest; do
    r=$(echo "${rest%%|*}" | tr ' ' '\n' | grep . | sort -g | awk '{ a[NR] = $1 } END { printf "%.2f\n", (a[int((NR + 1) / 2)] + a[int(NR / 2) + 1]) / 2 }')
    p=$(echo "${rest##*|}" | tr ' ' '\n' | grep . | sort -g | awk '{ a[NR] = $1 } END { printf "%.2f\n", (a[int((NR + 1) / 2)] + a[int(NR / 2) + 1]) / 2 }')
    printf '%-40s %-10s %-6s %10s req/s  p99 %8s ms\n' "$build" "$storage" "$load" "$r" "$p"
  done
