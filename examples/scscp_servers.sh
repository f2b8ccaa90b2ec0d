#!/usr/bin/env bash
# The two SCSCP servers of scscp_gap.t, in the background on the loopback:
#   bash scscp_servers.sh start   GAP's server (gap_server.g) on a free port
#                                 and zelk's own, zelkscscp, on the port the
#                                 system chooses; once both listen, their
#                                 ports go into ports.t (gapport, zelkport)
#                                 for zelk and into ports.g for GAP
#   bash scscp_servers.sh stop    ends GAP's server, waits for zelkscscp (a
#                                 client's SCSCP_QUIT ends it)
# Every wait is bounded, and so is each server's life (timeout).
set -u
zelkscscp="${ZELKDIR:-$(dirname "$(command -v zelk)")}/zelkscscp"

# Waits at most 120 s for a line matching $2 in the log $1; prints the match.
ready() {
  for ((k = 0; k < 1200; k++)); do
    grep -m1 -o "$2" "$1" 2> /dev/null && return 0
    sleep 0.1
  done
  echo "no server started: $(cat "$1")" >&2
  return 1
}

# Waits at most 10 s for a process to end, then kills it.
ended() {
  for ((k = 0; k < 100; k++)); do
    kill -0 "$1" 2> /dev/null || return 0
    sleep 0.1
  done
  kill -9 "$1" 2> /dev/null
}

case "${1:-}" in
  start)
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    timeout 600 gap -q -c "port := $port;;" gap_server.g > gap.log 2>&1 < /dev/null &
    echo $! > gap.pid
    # zelkscscp runs in a folder of its own, with its start file
    mkdir -p zelkserver
    echo '_modenum = NUMRATMP$' > zelkserver/zelk.ini
    (cd zelkserver && exec timeout 600 "$zelkscscp" 0 > zelk.log 2>&1 < /dev/null) &
    echo $! > zelk.pid
    ready gap.log "Ready to accept" > /dev/null || exit 1
    zport=$(ready zelkserver/zelk.log "port [0-9]*") || exit 1
    zport=${zport#port }
    printf 'gapport = %s$\nzelkport = %s$\n' "$port" "$zport" > ports.t
    printf 'zelkport := %s;;\n' "$zport" > ports.g
    ;;
  stop)
    kill "$(cat gap.pid)" 2> /dev/null
    ended "$(cat gap.pid)"
    ended "$(cat zelk.pid)"
    ;;
  *) echo "usage: bash scscp_servers.sh start|stop" >&2; exit 2 ;;
esac
