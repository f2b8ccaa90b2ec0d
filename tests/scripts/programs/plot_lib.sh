# Sourced by the tests that look at plots from outside zelk: plot_open <zelk>
# <program>... skips (77) when one of the programs is missing, makes the work
# and home folders (removed on exit), enters the work folder and writes the
# data file data.txt the plots draw; bad <text> reports a failure and counts
# it in $fails.
plot_open() {
  zelk=$(realpath "$1")
  shift
  local p
  for p in "$@"; do
    command -v "$p" > /dev/null || { echo "$p is not installed: the plots are not looked at"; exit 77; }
  done
  work=$(mktemp -d)
  home=$(mktemp -d)
  trap 'rm -rf "$work" "$home"' EXIT
  cd "$work" || exit 1
  fails=0
  local i
  for i in 1 2 3 4 5 6; do echo "$i $((i * i))"; done > data.txt
}
bad() { echo "FAIL: $*"; fails=$((fails + 1)); }
