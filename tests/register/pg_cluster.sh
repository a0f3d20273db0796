#!/usr/bin/env bash
# A scratch PostgreSQL cluster for the register's tests.
#   pg_cluster.sh start STATE   initdb in a new temporary folder, the server
#                               listening on a Unix socket in that folder only;
#                               the folder's name goes into the file STATE
#   pg_cluster.sh stop STATE    stops the server and removes the folder
# The server refuses to run as root: as root it runs as the postgres user
# (or nobody), which owns the folder.
set -euo pipefail

action=$1
state=$2
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[[ -x "$bin/initdb" ]] || { echo "pg_cluster: no PostgreSQL server installed" >&2; exit 1; }

as=()
if [[ $(id -u) -eq 0 ]]; then
    owner=postgres
    id -u "$owner" >/dev/null 2>&1 || owner=nobody
    as=(runuser -u "$owner" --)
fi

case $action in
start)
    [[ -f "$state" ]] && "$0" stop "$state" || true
    dir=$(mktemp -d "${TMPDIR:-/tmp}/pager-pg.XXXXXX")
    [[ ${#as[@]} -eq 0 ]] || chown "$owner" "$dir"
    echo "$dir" >"$state"
    "${as[@]}" "$bin/initdb" -D "$dir/data" -A trust -U postgres --no-sync >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
    "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-k $dir -c listen_addresses= -p 5432 -F -c max_connections=50" start >/dev/null ||
        { cat "$dir/server.log" >&2; exit 1; }
    ;;
stop)
    [[ -f "$state" ]] || exit 0
    dir=$(cat "$state")
    if [[ -d "$dir/data" ]]; then
        "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir" "$state"
    ;;
*)
    echo "usage: pg_cluster.sh start|stop STATE" >&2
    exit 2
    ;;
esac
