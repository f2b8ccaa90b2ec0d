# Shared by the MPI tests: sourced with "$@" = <zelk> <zelkmpi>. Skips (77)
# without mpirun, sets Open MPI up for a container run as root, and works in
# a temporary folder; fail counts the failed checks.
set -u
ZELK=$1
ZELKMPI=$2
if ! command -v mpirun >/dev/null 2>&1; then
  echo "SKIP: mpirun is not installed (Debian: openmpi-bin)"
  exit 77
fi
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
# Open MPI keeps what it allocates until the end: not the kernel's leaks. The
# last setting of an option wins: after the options the test is given.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# shared memory without the kernel's cross-process copy, which containers refuse
export OMPI_MCA_btl_vader_single_copy_mechanism=none
WORK=$(mktemp -d /tmp/zelkmpi_testXXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
# Open MPI's session folder in the test's own: two jobs starting at once (the
# MPI tests side by side) race to make a shared one under /tmp and one fails.
export OMPI_MCA_orte_tmpdir_base=$WORK
fails=0
fail() {
  echo "FAIL: $*"
  fails=$((fails + 1))
}
# run_spread <command...>: the caller's run with the trace in $WORK/trace,
# again while no rank but 0 ran an iteration. Rank 0 hands iterations out to
# the ranks that ask; on a loaded machine the others may ask only once it has
# run them all, and a check of their values would check nothing. Up to five
# jobs; out, status and the trace are the last one's; a failed job ends it.
run_spread() {
  local try
  for try in 1 2 3 4 5; do
    rm -f "$WORK/trace"
    ZELKMPI_TRACE=$WORK/trace run "$@"
    [ "$status" -ne 0 ] && return
    grep -q '^rank [1-9][0-9]* ran ' "$WORK/trace" && return
  done
}
