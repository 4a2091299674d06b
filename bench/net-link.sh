# A network link between two network namespaces of this machine, for the benchmarks; meant to be
# sourced, as root. net_link_start makes the namespaces $NET_APP_NS (10.77.0.1) and $NET_DB_NS
# ($NET_DB_ADDRESS, 10.77.0.2), each with a tap interface on a vde_switch of its own, and joins
# the two switches with a wirefilter that delays every packet by NET_LINK_DELAY_MS (default 1)
# milliseconds from the application's side to the database's: wirefilter takes whole
# milliseconds only, so the round trip of 0.5 ms each way is put in one direction. net_link_stop
# ends the processes and removes the namespaces. Needs the vde2, vde-switch and vde-wirefilter
# packages (Debian).

net_link_start() {
  local suffix=$$
  NET_LINK_DIR=$(mktemp -d /tmp/vantrel-net.XXXXXX)
  NET_APP_NS=vt-app-$suffix
  NET_DB_NS=vt-db-$suffix
  NET_DB_ADDRESS=10.77.0.2
  ip netns add "$NET_APP_NS"
  ip netns add "$NET_DB_NS"
  local side ns tap address
  for side in app db; do
    if [ $side = app ]; then ns=$NET_APP_NS tap=vtapp0 address=10.77.0.1
    else ns=$NET_DB_NS tap=vtdb0 address=$NET_DB_ADDRESS; fi
    ip netns exec "$ns" vde_switch -s "$NET_LINK_DIR/$side" -t "$tap" -d -p "$NET_LINK_DIR/$side.pid"
    ip -n "$ns" link set lo up
    ip -n "$ns" addr add "$address/24" dev "$tap"
    ip -n "$ns" link set "$tap" up
  done
  wirefilter -v "$NET_LINK_DIR/app:$NET_LINK_DIR/db" -d "LR${NET_LINK_DELAY_MS:-1}" --daemon \
    --pidfile "$NET_LINK_DIR/wire.pid"
}

# The median time in ms of 20 TCP handshakes from the application's side to port $1 of the
# database's side: one round trip of the link each.
net_link_round_trip_ms() {
  ip netns exec "$NET_APP_NS" python3 - "$NET_DB_ADDRESS" "$1" <<'PY'
import socket, statistics, sys, time
times = []
for _ in range(20):
    s = socket.socket()
    s.settimeout(5)
    start = time.perf_counter()
    s.connect((sys.argv[1], int(sys.argv[2])))
    times.append((time.perf_counter() - start) * 1000)
    s.close()
print("%.2f" % statistics.median(times))
PY
}

net_link_stop() {
  [ -n "${NET_LINK_DIR:-}" ] || return 0
  local name
  for name in wire app db; do
    [ -f "$NET_LINK_DIR/$name.pid" ] && kill "$(cat "$NET_LINK_DIR/$name.pid")" 2>/dev/null || true
  done
  ip netns del "$NET_APP_NS" 2>/dev/null || true
  ip netns del "$NET_DB_NS" 2>/dev/null || true
  rm -rf "$NET_LINK_DIR"
  NET_LINK_DIR=""
}
