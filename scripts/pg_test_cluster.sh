#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests that run on a database server.
#
#   scripts/pg_test_cluster.sh start <state-file>
#   scripts/pg_test_cluster.sh stop <state-file>
#
# start: initdb in a new temporary folder, a server on a free local port
# (127.0.0.1 only, trust login for the superuser "torvi"), and the state file
# written with "folder=", "port=" and "connection=" lines. Run as root, the
# cluster belongs to the unprivileged user "postgres" (or "nobody"), as the
# server refuses to run as root. stop: stops that server and removes its
# folder and the state file. Nothing depends on a server already running.
# TORVI_CLUSTER_FSYNC=on keeps the server's flushes to disc (for benchmarks);
# the tests run without them.
set -euo pipefail

action=${1:-}
state=${2:-}
if [[ -z "$action" || -z "$state" ]]; then
  echo "uso: $0 start|stop <archivo-de-estado>" >&2
  exit 2
fi

bindir() {
  if command -v initdb >/dev/null 2>&1; then
    dirname "$(command -v initdb)"
    return
  fi
  local newest
  newest=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
  if [[ -z "$newest" || ! -x "$newest/initdb" ]]; then
    echo "No se encuentra initdb: instale el servidor PostgreSQL (scripts/setup.sh)." >&2
    exit 1
  fi
  echo "$newest"
}

as_owner() {
  if [[ -n "${owner:-}" ]]; then
    runuser -u "$owner" -- "$@"
  else
    "$@"
  fi
}

stop() {
  [[ -f "$state" ]] || return 0
  local folder
  folder=$(sed -n 's/^folder=//p' "$state")
  owner=$(sed -n 's/^owner=//p' "$state")
  if [[ -n "$folder" && -d "$folder" ]]; then
    as_owner "$(bindir)/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$folder"
  fi
  rm -f "$state"
}

case "$action" in
  start)
    stop
    bin=$(bindir)
    folder=$(mktemp -d "${TMPDIR:-/tmp}/torvi-pg.XXXXXX")
    owner=""
    if [[ $(id -u) -eq 0 ]]; then
      if id postgres >/dev/null 2>&1; then owner=postgres; else owner=nobody; fi
      chown "$owner" "$folder"
      chmod 755 "$folder"
    fi
    as_owner "$bin/initdb" -D "$folder/data" -U torvi --auth=trust -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log" 2>&1 \
      || { cat "$folder/initdb.log" >&2; rm -rf "$folder"; exit 1; }
    started=""
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
      port=$((20000 + RANDOM % 30000))
      if as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
           -o "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories=$folder -c fsync=${TORVI_CLUSTER_FSYNC:-off} -c max_connections=100" \
           start >/dev/null 2>&1; then
        started=yes
        break
      fi
    done
    if [[ -z "$started" ]]; then
      cat "$folder/server.log" >&2 || true
      rm -rf "$folder"
      echo "No se pudo iniciar el servidor de prueba." >&2
      exit 1
    fi
    {
      echo "folder=$folder"
      echo "owner=$owner"
      echo "port=$port"
      echo "connection=host=127.0.0.1 port=$port user=torvi dbname=postgres"
    } >"$state"
    echo "Servidor de prueba en 127.0.0.1:$port ($folder)"
    ;;
  stop)
    stop
    ;;
  *)
    echo "uso: $0 start|stop <archivo-de-estado>" >&2
    exit 2
    ;;
esac
