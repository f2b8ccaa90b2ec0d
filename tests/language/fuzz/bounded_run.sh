#!/bin/sh
# One bounded fuzzing run: <program> <libFuzzer options and corpus folders>, for
# ZELK_FUZZ_SECONDS seconds (the caller's choice: CI sets it); skipped without it.
prog=$1
shift
case "${ZELK_FUZZ_SECONDS:-}" in
  '' ) echo "no ZELK_FUZZ_SECONDS: no fuzzing run"; exit 77 ;;
  *[!0-9]* ) echo "ZELK_FUZZ_SECONDS: a number of seconds, not '$ZELK_FUZZ_SECONDS'"; exit 2 ;;
esac
"$prog" -max_total_time="$ZELK_FUZZ_SECONDS" "$@"
status=$?
# libFuzzer ends with 77 on a fault it finds itself (a leak): the status these
# tests are skipped by, so it is made a failure. An input out of time (70) or
# memory (71) fails as any other fault: the kernel answers every input within
# seconds and within its memory, so none is set aside.
if [ "$status" -eq 77 ]; then
  exit 1
fi
exit "$status"
