# Starts a private PostgreSQL cluster on a free port for tests; exports KARVOLIN_TEST_PG_URL.
start_test_postgres() {
  local dir=$1
  local bin
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$bin" ]; then
    echo "PostgreSQL not installed: PostgreSQL storage tests will be skipped"
    return 0
  fi
  local port=${KARVOLIN_TEST_PG_PORT:-55432}
  local run=()
  if [ "$(id -u)" -eq 0 ]; then run=(runuser -u postgres --); fi
  rm -rf "$dir"; mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
  "${run[@]}" "$bin/initdb" -D "$dir/data" -A trust -U postgres >"$dir/initdb.log" 2>&1
  # The first free port from the given one: another cluster or a test's socket may hold it.
  local tries=0
  until "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -ge 20 ]; then
      echo "PostgreSQL did not start (see $dir/server.log)"
      return 1
    fi
    port=$((port + 1))
  done
  "${run[@]}" "$bin/createdb" -h 127.0.0.1 -p "$port" -U postgres karvolin_test
  TEST_PG_DIR=$dir
  TEST_PG_BIN=$bin
  export KARVOLIN_TEST_PG_URL="postgresql://postgres@127.0.0.1:$port/karvolin_test"
  echo "Test PostgreSQL on port $port"
}

stop_test_postgres() {
  [ -n "${TEST_PG_DIR:-}" ] || return 0
  local run=()
  if [ "$(id -u)" -eq 0 ]; then run=(runuser -u postgres --); fi
  "${run[@]}" "$TEST_PG_BIN/pg_ctl" -D "$TEST_PG_DIR/data" -m fast stop >/dev/null 2>&1 || true
}
