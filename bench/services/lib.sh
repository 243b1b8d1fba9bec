# Shared by the services benchmarks' scripts.

# Waits for karvolin-services to log its port in LOG and prints it; stops the script when it never does.
service_port() {
  local log=$1 port=
  for _ in $(seq 1 200); do
    port=$(grep -o 'listening on 127\.0\.0\.1:[0-9]*' "$log" | sed 's/.*://' || true)
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || { echo "service did not start" >&2; cat "$log" >&2; exit 1; }
  echo "$port"
}
