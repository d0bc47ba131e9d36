#!/usr/bin/env bash
# LAN server benchmark: requests per second and latency percentiles of GET /api/wifi/info and of an
# authenticated GET /api/wifi/snapshot holding 10,000 records, under many concurrent clients (wrk),
# next to Debian's nginx serving the same two answers as static files on loopback, both keeping
# connections open between requests (HTTP/1.1 keep-alive) and both closing after each answer
# ("Connection: close"). Then: GET /api/wifi/info again for both
# while 1,000 slow clients hold connections open (one head byte a second); accepted changes per
# second with 0 and with 10,000 changes pending; the server's resident memory while 128 uploads
# stall one byte short of 4 MiB. Measured and printed, never asserted.
#
# All of wrk's clients come from 127.0.0.1, and the server keeps at most 32 connections from one
# address (lan/limits.hpp): beyond that share, wrk's surplus clients are closed at once and
# reconnect in a loop, which nginx never does. GET /api/wifi/info with connections kept is
# therefore also measured with as many clients as one address may hold, and with the same clients
# spread over several loopback addresses (bench/lan/sources-bouclage.c, loaded into wrk), as
# several devices would load it; the count of connections the server closed unanswered is printed.
#
# LAN_BENCH_SECONDS (default 10), LAN_BENCH_CONNECTIONS (default 64), LAN_BENCH_RECORDS (10000),
# LAN_BENCH_SHARE (default 32, the connections one address may hold), LAN_BENCH_ADDRESSES (default
# 4, the loopback addresses the spread clients come from).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${LAN_BENCH_SECONDS:-10}
connections=${LAN_BENCH_CONNECTIONS:-64}
share=${LAN_BENCH_SHARE:-32}
addresses=${LAN_BENCH_ADDRESSES:-4}
records=${LAN_BENCH_RECORDS:-10000}
harness=${LAN_BENCH_HARNESS:-build/dorven-lan-harness}
fixture=bench/lan-fixture.mjs

for tool in wrk nginx curl node gcc; do
  command -v "$tool" >/dev/null || { echo "banc LAN : $tool absent (make bench l'installe)" >&2; exit 1; }
done
[ -x "$harness" ] || { echo "banc LAN : $harness absent, lancez d'abord make build" >&2; exit 1; }

work=$(mktemp -d)
nginx_pid=""
clients_pid=""
cleanup() {
  [ -n "$clients_pid" ] && kill "$clients_pid" 2>/dev/null
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  if [ -n "${HARNESS_PID:-}" ]; then
    exec {HARNESS[1]}>&- 2>/dev/null || true
    wait "$HARNESS_PID" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  node -e 'const s = require("net").createServer().listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });'
}

sources=build/bench/sources-bouclage.so
mkdir -p build/bench
if [ ! -f "$sources" ] || [ bench/lan/sources-bouclage.c -nt "$sources" ]; then
  gcc -O2 -shared -fPIC -o "$sources" bench/lan/sources-bouclage.c -ldl
fi

# One wrk run with $clients (default $connections) clients from $from addresses (default one,
# 127.0.0.1); prints "requests/s p50 p90 p99 non-2xx" and keeps wrk's report in $work/wrk.txt.
measure() { # url, extra wrk arguments...
  local url=$1
  shift
  local spread=()
  [ "${from:-1}" -gt 1 ] && spread=("LD_PRELOAD=$PWD/$sources" "BANC_ADRESSES=$from")
  env "${spread[@]}" wrk -t 2 -c "${clients:-$connections}" -d "${seconds}s" --latency "$@" "$url" >"$work/wrk.txt"
  awk '
    /Requests\/sec:/ { rps = $2 }
    /^ +50%/ { p50 = $2 } /^ +90%/ { p90 = $2 } /^ +99%/ { p99 = $2 }
    /Non-2xx/ { errors = $NF }
    END { printf "%s %s %s %s %s\n", rps, p50, p90, p99, (errors == "" ? 0 : errors) }
  ' "$work/wrk.txt"
}

echo "banc LAN : instantané de $records fiches, $connections clients, ${seconds} s par mesure"
node "$fixture" snapshot "$records" >"$work/snapshot.json"

# The LAN server, through the harness: the same server code and embedded page as the application.
mkdir -p "$work/data"
coproc HARNESS { XDG_DATA_HOME="$work/data" exec "$harness"; }
node "$fixture" start "$(free_port)" "$work/snapshot.json" >&"${HARNESS[1]}"
read -r started <&"${HARNESS[0]}"
port=$(printf '%s' "$started" | node "$fixture" member port)
base="http://127.0.0.1:$port"
token=$(curl -sf -X POST --data-binary "$(node "$fixture" login)" "$base/api/wifi/login" | node "$fixture" member token)

mkdir -p "$work/www/api/wifi"
curl -sf "$base/api/wifi/info" >"$work/www/api/wifi/info"
curl -sf -H "Authorization: Bearer $token" "$base/api/wifi/snapshot" >"$work/www/api/wifi/snapshot"
snapshot_bytes=$(wc -c <"$work/www/api/wifi/snapshot")

lan_info=$(measure "$base/api/wifi/info")
# Keep-alive connections the server closed before any answer (beyond the share of one address).
lan_info_refused=$(awk '/Socket errors/ { gsub(",", ""); print $6 }' "$work/wrk.txt")
lan_info_share=$(clients=$share measure "$base/api/wifi/info")
lan_info_spread=$(from=$addresses measure "$base/api/wifi/info")
lan_info_spread_refused=$(awk '/Socket errors/ { gsub(",", ""); print $6 }' "$work/wrk.txt")
lan_info_close=$(measure "$base/api/wifi/info" -H "Connection: close")
lan_snapshot=$(measure "$base/api/wifi/snapshot" -H "Authorization: Bearer $token")

# nginx with a private configuration on a loopback port, stopped at the end.
nginx_port=$(free_port)
chmod -R a+rX "$work/www"
chmod a+x "$work"
cat >"$work/nginx.conf" <<CONF
daemon off;
worker_processes 2;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 1024; }
http {
  access_log off;
  keepalive_timeout 15s;
  keepalive_requests 1000;
  default_type application/json;
  client_body_temp_path $work/nginx-body;
  proxy_temp_path $work/nginx-proxy;
  fastcgi_temp_path $work/nginx-fastcgi;
  uwsgi_temp_path $work/nginx-uwsgi;
  scgi_temp_path $work/nginx-scgi;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
  }
}
CONF
nginx -p "$work" -c "$work/nginx.conf" 2>/dev/null &
nginx_pid=$!
for _ in $(seq 50); do
  curl -sf "http://127.0.0.1:$nginx_port/api/wifi/info" >/dev/null && break
  sleep 0.1
done
nginx_info=$(measure "http://127.0.0.1:$nginx_port/api/wifi/info")
nginx_info_share=$(clients=$share measure "http://127.0.0.1:$nginx_port/api/wifi/info")
nginx_info_spread=$(from=$addresses measure "http://127.0.0.1:$nginx_port/api/wifi/info")
nginx_info_close=$(measure "http://127.0.0.1:$nginx_port/api/wifi/info" -H "Connection: close")
nginx_snapshot=$(measure "http://127.0.0.1:$nginx_port/api/wifi/snapshot")

report() { # label, LAN measure, nginx measure
  read -r lan_rps lan_p50 lan_p90 lan_p99 lan_errors <<<"$2"
  read -r ngx_rps ngx_p50 ngx_p90 ngx_p99 ngx_errors <<<"$3"
  ratio=$(awk -v a="$lan_rps" -v b="$ngx_rps" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  printf '%-34s %12s %10s %10s %10s %8s\n' "$1 (serveur LAN)" "$lan_rps" "$lan_p50" "$lan_p90" "$lan_p99" "$lan_errors"
  printf '%-34s %12s %10s %10s %10s %8s\n' "$1 (nginx)" "$ngx_rps" "$ngx_p50" "$ngx_p90" "$ngx_p99" "$ngx_errors"
  printf '%-34s %12s\n' "  rapport LAN / nginx" "$ratio"
}

printf '%-34s %12s %10s %10s %10s %8s\n' "mesure" "requêtes/s" "p50" "p90" "p99" "non-2xx"
report "info (connexion gardée)" "$lan_info" "$nginx_info"
printf '%-34s %12s\n' "  connexions coupées (serveur LAN)" "${lan_info_refused:-0}"
report "info (gardée, $share clients)" "$lan_info_share" "$nginx_info_share"
report "info (gardée, $addresses adresses)" "$lan_info_spread" "$nginx_info_spread"
printf '%-34s %12s\n' "  connexions coupées (serveur LAN)" "${lan_info_spread_refused:-0}"
report "info (Connection: close)" "$lan_info_close" "$nginx_info_close"
report "snapshot ($((snapshot_bytes / 1024)) Kio)" "$lan_snapshot" "$nginx_snapshot"

# Hostile clients (bench/lan-clients.mjs) run until their input closes.
start_clients() { # kind, port, count
  rm -f "$work/clients-in" "$work/clients-out"
  mkfifo "$work/clients-in"
  node bench/lan-clients.mjs "$1" "$2" "$3" <"$work/clients-in" >"$work/clients-out" &
  clients_pid=$!
  exec {clients_in}>"$work/clients-in"
  until grep -q pret "$work/clients-out" 2>/dev/null; do sleep 0.2; done
}
stop_clients() {
  exec {clients_in}>&-
  wait "$clients_pid" 2>/dev/null || true
  clients_pid=""
}
rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$HARNESS_PID/status"; }

# The slow clients come from 127.0.0.1: measured from the same address (its share is theirs), then from
# other addresses, as the other devices of the network would be served beside one hostile device.
start_clients slow "$port" 1000
lan_info_slow=$(measure "$base/api/wifi/info")
lan_info_slow_spread=$(from=$addresses measure "$base/api/wifi/info")
stop_clients
start_clients slow "$nginx_port" 1000
nginx_info_slow=$(measure "http://127.0.0.1:$nginx_port/api/wifi/info")
nginx_info_slow_spread=$(from=$addresses measure "http://127.0.0.1:$nginx_port/api/wifi/info")
stop_clients
report "info, 1000 clients lents" "$lan_info_slow" "$nginx_info_slow"
report "  depuis $addresses autres adresses" "$lan_info_slow_spread" "$nginx_info_slow_spread"

# Changes from 8 clients at once, each one journaled on disk before it is acknowledged.
read -r empty_rate empty_failed < <(node bench/lan-clients.mjs mutate "$port" "$token" 500 8)
# The queue holds at most 10,000 changes; the second batch is measured below that.
node bench/lan-clients.mjs mutate "$port" "$token" 8500 8 >/dev/null || echo "banc LAN : remplissage de la file interrompu" >&2
read -r full_rate full_failed < <(node bench/lan-clients.mjs mutate "$port" "$token" 500 8)
printf '%-34s %12s %10s\n' "modifications acceptées" "par seconde" "refusées"
printf '%-34s %12s %10s\n' "  file vide" "$empty_rate" "$empty_failed"
printf '%-34s %12s %10s\n' "  9 000 en attente" "$full_rate" "$full_failed"

rss_idle=$(rss_kib)
start_clients stall "$port" 128
sleep 2
rss_stalled=$(rss_kib)
stop_clients
printf '%-34s %9s Kio\n' "mémoire résidente au repos" "$rss_idle"
printf '%-34s %9s Kio\n' "  avec 128 envois bloqués" "$rss_stalled"

# Idle polls, answers held for unread clients, the owner's commands under a body flood, a
# legitimate device beside one hostile address, keep-alive, login with changes pending.
node bench/lan-charge.mjs "$harness"
