#!/usr/bin/env bash
# A MariaDB server of its own for the tests of server mode:
#   mariadb_test_server.sh start|stop|restart FOLDER
# start makes a new server in FOLDER (mariadb-install-db), runs mariadbd on the
# socket FOLDER/server.sock (no network) and writes FOLDER/client.cnf, the
# [client] options of a user with a password that may do anything. restart
# stops and starts the same server; stop ends it. With SKYFOLIO_TEST_SERVER_PORT
# set, start also listens on that loopback port and client.cnf connects there;
# SKYFOLIO_TEST_SERVER_OPTIONS adds server options (kept for a restart too).
set -euo pipefail

command=$1
folder=$2
data="$folder/data"
# Each server keeps its temporary tables to itself: servers of tests run side
# by side once took each other's files in a shared /tmp.
tmp="$folder/tmp"
socket="$folder/server.sock"
pidFile="$folder/server.pid"
password="sky-test-Secret-4711"

PATH="$PATH:/usr/sbin:/usr/local/sbin"

# The server refuses to run as root unless told to.
userOption=()
[ "$(id -u)" -eq 0 ] && userOption=(--user=root)

# A restart keeps the port the server was made with.
port=${SKYFOLIO_TEST_SERVER_PORT:-}
if [ "$command" != start ] && [ -f "$folder/port" ]; then
  port=$(cat "$folder/port")
fi
extra=${SKYFOLIO_TEST_SERVER_OPTIONS:-}
if [ "$command" != start ] && [ -f "$folder/options" ]; then
  extra=$(cat "$folder/options")
fi
read -r -a extraOptions <<< "$extra"
network=(--skip-networking)
if [ -n "$port" ]; then
  network=(--port="$port" --bind-address=127.0.0.1)
fi

serverOptions=(--no-defaults --datadir="$data" --tmpdir="$tmp" --socket="$socket" "${network[@]}"
  --pid-file="$pidFile" --log-error="$folder/server.err" "${userOption[@]}"
  --innodb-log-file-size=16M --innodb-buffer-pool-size=64M --innodb-flush-log-at-trx-commit=2
  --skip-log-bin --character-set-server=utf8mb4 "${extraOptions[@]}")

Admin() {
  mariadb --no-defaults --socket="$socket" --user=root "$@"
}

StartServer() {
  rm -f "$socket"
  setsid mariadbd "${serverOptions[@]}" < /dev/null > "$folder/server.out" 2>&1 &
  local tries=0
  until Admin -e 'select 1' > /dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 300 ]; then
      echo "the test server did not start:" >&2
      tail -20 "$folder/server.err" >&2 || true
      exit 1
    fi
    sleep 0.1
  done
}

StopServer() {
  [ -f "$pidFile" ] || return 0
  local pid tries=0
  pid=$(cat "$pidFile")
  kill "$pid" 2> /dev/null || return 0
  while kill -0 "$pid" 2> /dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 600 ]; then
      kill -9 "$pid" 2> /dev/null || true
      break
    fi
    sleep 0.1
  done
  rm -f "$pidFile"
}

case "$command" in
  start)
    StopServer 2> /dev/null || true
    rm -rf "$folder"
    mkdir -p "$folder" "$tmp"
    if [ -n "$port" ]; then
      echo "$port" > "$folder/port"
    fi
    echo "$extra" > "$folder/options"
    mariadb-install-db --no-defaults --datadir="$data" --tmpdir="$tmp" "${userOption[@]}" --auth-root-authentication-method=normal \
      --skip-test-db --innodb-log-file-size=16M > "$folder/install.log" 2>&1 ||
      { cat "$folder/install.log" >&2; exit 1; }
    StartServer
    Admin -e "create user 'skyfolio'@'localhost' identified by '$password';
              grant all privileges on *.* to 'skyfolio'@'localhost';
              create user 'skyfolio'@'127.0.0.1' identified by '$password';
              grant all privileges on *.* to 'skyfolio'@'127.0.0.1';"
    if [ -n "$port" ]; then
      printf '[client]\nhost=127.0.0.1\nport=%s\nuser=skyfolio\npassword=%s\n' "$port" "$password"
    else
      printf '[client]\nsocket=%s\nuser=skyfolio\npassword=%s\n' "$socket" "$password"
    fi > "$folder/client.cnf"
    ;;
  restart)
    StopServer
    StartServer
    ;;
  stop)
    StopServer
    ;;
  *)
    echo "usage: $0 start|stop|restart FOLDER" >&2
    exit 2
    ;;
esac
