# Starts a private PostgreSQL server for tests and benchmarks; meant to be sourced.
# After pg_server_start the server listens on 127.0.0.1:$VANTREL_TEST_PGPORT (and on the further
# addresses of PG_SERVER_LISTEN, comma-separated, when set, for clients of their subnets) with
# the superuser $VANTREL_TEST_PGUSER / $VANTREL_TEST_PGPASSWORD; pg_server_stop (also run by the
# EXIT trap) stops it and removes its directory. The server refuses to run as root, so as root
# its directory belongs to the postgres user and it runs as that user. With PG_SERVER_NETNS set
# it runs in that network namespace.

pg_bin_dir() {
  local d
  for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [ -x "$d/initdb" ]; then echo "$d"; return 0; fi
  done
  echo "pg-server: no PostgreSQL server binaries under /usr/lib/postgresql" >&2
  return 1
}

pg_free_port() {
  python3 - <<'PY' 2>/dev/null || echo $((20000 + RANDOM % 20000))
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])
s.close()
PY
}

pg_as_owner() {
  local netns=()
  if [ -n "${PG_SERVER_NETNS:-}" ]; then netns=(ip netns exec "$PG_SERVER_NETNS"); fi
  if [ "$(id -u)" -eq 0 ]; then "${netns[@]}" runuser -u postgres -- "$@"; else "${netns[@]}" "$@"; fi
}

pg_server_start() {
  local bin
  bin=$(pg_bin_dir) || return 1
  PG_TEST_DIR=$(mktemp -d /tmp/vantrel-pg.XXXXXX)
  chmod 755 "$PG_TEST_DIR"
  export VANTREL_TEST_PGUSER=vantrel
  export VANTREL_TEST_PGPASSWORD=vantrel-test
  export VANTREL_TEST_PGHOST=127.0.0.1
  export VANTREL_TEST_PGPORT
  VANTREL_TEST_PGPORT=$(pg_free_port)
  echo "$VANTREL_TEST_PGPASSWORD" > "$PG_TEST_DIR/pwfile"
  mkdir -p "$PG_TEST_DIR/data" "$PG_TEST_DIR/socket"
  if [ "$(id -u)" -eq 0 ]; then chown -R postgres:postgres "$PG_TEST_DIR"; fi
  PG_TEST_BIN=$bin
  trap pg_server_stop EXIT
  pg_as_owner "$bin/initdb" -D "$PG_TEST_DIR/data" -U "$VANTREL_TEST_PGUSER" \
      --pwfile="$PG_TEST_DIR/pwfile" --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$PG_TEST_DIR/initdb.log" 2>&1 \
    || { cat "$PG_TEST_DIR/initdb.log" >&2; return 1; }
  if [ -n "${PG_SERVER_LISTEN:-}" ]; then
    echo "host all all samenet scram-sha-256" >>"$PG_TEST_DIR/data/pg_hba.conf"
  fi
  pg_as_owner "$bin/pg_ctl" -D "$PG_TEST_DIR/data" -l "$PG_TEST_DIR/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1${PG_SERVER_LISTEN:+,$PG_SERVER_LISTEN} -p $VANTREL_TEST_PGPORT -k $PG_TEST_DIR/socket -c fsync=off -c max_connections=200" start >/dev/null \
    || { cat "$PG_TEST_DIR/server.log" >&2; return 1; }
  export VANTREL_TEST_PGDIR=$PG_TEST_DIR
  export VANTREL_TEST_PGBIN=$bin
  echo "pg-server: PostgreSQL listening on 127.0.0.1:$VANTREL_TEST_PGPORT"
}

pg_server_stop() {
  if [ -n "${PG_TEST_DIR:-}" ] && [ -d "$PG_TEST_DIR/data" ]; then
    pg_as_owner "$PG_TEST_BIN/pg_ctl" -D "$PG_TEST_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$PG_TEST_DIR"
  fi
  PG_TEST_DIR=""
}
