#!/bin/sh
# The statuses of bounded_run.sh: a fault libFuzzer reports itself (77, also the
# skip status) fails; a job out of time or memory fails, in fork mode too.
run="$(dirname "$0")/bounded_run.sh"
stub=$(mktemp)
trap 'rm -f "$stub"' EXIT
printf '#!/bin/sh\nexit "$STUB_STATUS"\n' > "$stub"
chmod +x "$stub"
bad=0
# <libFuzzer's status> <fork option or -> <expected status>
while read -r status fork expected; do
  [ "$fork" = - ] && fork=
  STUB_STATUS=$status ZELK_FUZZ_SECONDS=1 sh "$run" "$stub" $fork corpus
  got=$?
  if [ "$got" -ne "$expected" ]; then
    echo "status $status${fork:+ with $fork}: $got, expected $expected"
    bad=1
  fi
done <<'CASES'
0 - 0
0 -fork=2 0
1 - 1
1 -fork=2 1
77 - 1
77 -fork=2 1
70 - 70
70 -fork=2 70
71 - 71
71 -fork=1 71
CASES
exit $bad
