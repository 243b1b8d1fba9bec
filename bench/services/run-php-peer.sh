#!/usr/bin/env bash
# The PHP peer (php-peer/, PHP's built-in server with worker processes) and karvolin-services side
# by side: the same 100,000 seeded records, the same wrk loads (world list, then posts), one after
# the other on the same machine.
#   bench/services/run-php-peer.sh [BUILD_DIR] [SECONDS] [CONNECTIONS] [sqlite|POSTGRES_ADMIN_URL] [PHP_WORKERS]
# With a PostgreSQL admin address (postgresql://user@host:port/db) each side gets a fresh database,
# dropped afterwards. Needs php-cli with php-sqlite3 and php-pgsql (scripts/setup installs them).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
seconds=${2:-10}
connections=${3:-64}
storage=${4:-sqlite}
workers=${5:-16}
work=$(mktemp -d /tmp/kvs-php-peer.XXXXXX)
php_pid=
made=()

cleanup() {
  stop_php
  for name in "${made[@]}"; do psql -q "$storage" -c "DROP DATABASE IF EXISTS $name" >/dev/null 2>&1 || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The built-in server's workers outlive their parent: the whole process group is stopped.
stop_php() {
  if [ -n "$php_pid" ]; then kill -TERM -- "-$php_pid" 2>/dev/null || true; wait "$php_pid" 2>/dev/null || true; fi
  php_pid=
}

fresh_database() {  # prints what --database (ours) takes
  if [ "$storage" = sqlite ]; then echo "$work/$1.db"; return; fi
  local name=kvs_peer_$$_$1
  psql -q "$storage" -c "CREATE DATABASE $name" >/dev/null
  made+=("$name")
  echo "${storage%/*}/$name"
}

# A PDO DSN for the same database.
pdo_dsn() {
  local target=$1
  if [ "$storage" = sqlite ]; then echo "sqlite:$target"; return; fi
  local rest=${target#*://} user host port db
  user=${rest%%@*}; rest=${rest#*@}; db=${rest#*/}; rest=${rest%%/*}; host=${rest%%:*}; port=${rest##*:}
  echo "pgsql:host=$host;port=$port;dbname=$db;user=$user"
}

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

echo "=== PHP peer: php -S with PHP_CLI_SERVER_WORKERS=$workers, $storage"
peer_db=$(fresh_database php)
"$build/bench/services/services_seed_scores" "$peer_db" 100000
# The peer reads its lists with a query: it gets the index such a query needs.
if [ "$storage" = sqlite ]; then
  php -r '$db = new PDO($argv[1]); $db->exec("PRAGMA journal_mode=WAL"); $db->exec("CREATE INDEX IF NOT EXISTS scores_rank ON scores (tbl, score DESC, best_seq)");' "sqlite:$peer_db"
else
  psql -q "$peer_db" -c "CREATE INDEX IF NOT EXISTS scores_rank ON scores (tbl, score DESC, best_seq)"
fi
port=$(free_port)
KV_PEER_DSN=$(pdo_dsn "$peer_db") PHP_CLI_SERVER_WORKERS=$workers \
  setsid php -d display_errors=stderr -S "127.0.0.1:$port" "$here/php-peer/router.php" 2>"$work/php.log" &
php_pid=$!
for _ in $(seq 1 100); do curl -s -o /dev/null "http://127.0.0.1:$port/" && break; sleep 0.05; done
check=$(curl -s -d "table=useKarvolin&limit=1" "http://127.0.0.1:$port/GetScoreKV.php")
[ -n "$check" ] && [ "$check" != "null" ] || { echo "PHP peer does not answer: $check" >&2; cat "$work/php.log" >&2; exit 1; }
for load in world post; do
  echo "== $load: wrk -t2 -c$connections -d${seconds}s --latency"
  wrk -t2 -c"$connections" -d"${seconds}s" --latency -s "$here/$load.lua" "http://127.0.0.1:$port"
done
stop_php

echo "=== karvolin-services, $storage"
"$here/run-wrk.sh" "$build" "$seconds" "$connections" $([ "$storage" = sqlite ] || fresh_database ours)
