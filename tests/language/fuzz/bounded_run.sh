#!/bin/sh
# One bounded fuzzing run: <program> <libFuzzer options and corpus folders>, for
# ZELK_FUZZ_SECONDS seconds (the caller's choice: CI sets it); skipped without it.
prog=$1
shift
case "${ZELK_FUZZ_SECONDS:-}" in
  '' ) echo "no ZELK_FUZZ_SECONDS: no fuzzing run"; exit 77 ;;
  *[!0-9]* ) echo "ZELK_FUZZ_SECONDS: a number of seconds, not '$ZELK_FUZZ_SECONDS'"; exit 2 ;;
esac
exec "$prog" -max_total_time="$ZELK_FUZZ_SECONDS" "$@"
