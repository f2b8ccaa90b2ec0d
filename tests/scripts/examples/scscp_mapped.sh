#!/usr/bin/env bash
# The example program that embeds the kernel as an SCSCP server: the procedure
# its start file defines, mapped to a symbol, is called by GAP's client, which
# then stops the server. Exit 77 (skipped) without GAP and its SCSCP package.
set -u
program=$(realpath "$1")
[[ -x /usr/bin/gap && -d /usr/share/gap/pkg/scscp ]] || { echo "gap or gap-scscp is not installed"; exit 77; }
work=$(mktemp -d); home=$(mktemp -d); server=""
trap '[[ -n $server ]] && kill "$server" 2> /dev/null; rm -rf "$work" "$home"' EXIT
cd "$work"
printf '_modenum = NUMRATMP$\nmacro square[x] { return x*x; };\n' > zelk.ini
env -i LANG=en HOME="$home" PATH="$PATH" ZELKDIR="$(dirname "$program")" \
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" timeout 240 "$program" 0 > server.log 2>&1 &
server=$!
# the port it names, for 120 s of the clock at most (a bound in tries grows
# with the load: each try starts programs)
port=""
until=$((SECONDS + 120))
while [[ -z $port && $SECONDS -lt $until ]]; do
  port=$(sed -n 's/.*port \([0-9][0-9]*\).*/\1/p' server.log | head -1)
  [[ -n $port ]] || sleep 0.1
done
[[ -n $port ]] || { echo "FAIL: the server named no port: $(cat server.log)"; exit 1; }
cat > client.g <<EOF
LoadPackage("scscp");; SuppressOpenMathReferences := true;;
Print(EvaluateBySCSCP("Square", [12], "localhost", $port).object, "\n");
EvaluateBySCSCP("SCSCP_QUIT", [], "localhost", $port);; QUIT;
EOF
got=$(timeout 120 gap -q client.g < /dev/null 2>&1)
wait "$server"; status=$?; server=""
fails=0
[[ $got == 144 ]] || { echo "FAIL: GAP got: $got"; fails=1; }
[[ $status == 0 ]] || { echo "FAIL: the server ended with status $status: $(cat server.log)"; fails=1; }
exit $fails
