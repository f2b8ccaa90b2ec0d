#!/usr/bin/env bash
# Runs one script test: zelk <name>.t in a fresh working directory with a fixed
# environment, stdout and stderr merged, compared with <name>.out.
# Usage: run_script_test.sh <zelk> <name>.t <version>; the version zelk was built
# as is shown as <VERSION> in the output, so that a release changes no expected output.
# Optional companions beside the script:
#   <name>.env     extra VAR=value lines for the environment (LANG=en, LOGNAME=ana ...)
#   <name>.setup   bash snippet run in the working directory first; $ZELK_BUILD is the
#                  build tree; writing a directory into .zelkdir runs zelk with that
#                  ZELKDIR (a staged copy), and the directory is shown as <ZELKDIR>
#                  in the output
#   <name>.status  the expected exit status (default 0)
#   <name>.unprivileged  (empty) zelk runs without the right to read any file: as
#                  the user nobody when the tests run as root, so that a file
#                  the setup made unreadable is unreadable to it
#   <name>.memlimit  a number of MiB: the most memory zelk may have. Plain builds
#                  run under `ulimit -v`; a sanitized build (ZELK_SANITIZED=1), whose
#                  shadow memory needs a huge address space, has its allocator
#                  refuse larger requests and return no memory past that size
#   <name>.needs   programs the script runs, one a line: without one of them on
#                  PATH the test is skipped (status 77); a line holding a / is
#                  a file or folder that must exist (a program's package)
#   <name>.cpus    the most workers the script asks for, N, in settings written
#                  "_cpu = N": with fewer processors online, at least 2, those
#                  settings in the script, its setup and its expected output ask
#                  for every processor online instead, so that a comparison of
#                  one worker with several runs with as many as there are; with
#                  1 online, or when "needed" follows N (the script needs N
#                  workers), the test is skipped (status 77)
#   <name>.args    "none" runs zelk with no argument, the script fed on standard input
#                  from the file; "pipe": the same through a pipe; any other words are
#                  the arguments given to zelk instead of the script's name
# With --write first, the run writes <name>.out (and <name>.status when zelk
# ends with a status other than 0) instead of comparing: how a new test gets
# its expected output, to be read through before it is committed. The version
# may then be left out: the build's own is read from its CMakeCache.txt
# (run_script_test.sh --write build/zelk tests/scripts/area/name.t).
set -u
write=""
if [[ "${1:-}" == --write ]]; then write=1; shift; fi
zelk="$(realpath "$1")"; script="$(realpath "$2")"; version="${3:-}"
if [[ -n "$write" && -z "$version" ]]; then
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$(dirname "$zelk")/CMakeCache.txt" 2>/dev/null)
fi
[[ -n "$version" ]] || { echo "run_script_test.sh: no version given"; exit 2; }
base="${script%.t}"
expected="$base.out"
if [[ -f "$base.needs" ]]; then
  while IFS= read -r program; do
    if [[ "$program" == */* ]]; then
      [[ -e "$program" ]] || { echo "$program is not installed: $(basename "$script") is not run"; exit 77; }
    else
      [[ -z "$program" ]] || command -v "$program" > /dev/null ||
        { echo "$program is not installed: $(basename "$script") is not run"; exit 77; }
    fi
  done < "$base.needs"
fi
# _cpu refuses more workers than processors online
cpus=""; online=""
if [[ -f "$base.cpus" ]]; then
  read -r cpus needed < "$base.cpus"
  [[ "$cpus" =~ ^[1-9][0-9]*$ && ( -z "$needed" || "$needed" == needed ) ]] ||
    { echo "$base.cpus: a count of workers, then nothing or \"needed\""; exit 2; }
  # the settings that follow the processors online are written out
  [[ -n "$needed" ]] || grep -qs "_cpu = $cpus\b" "$script" "$base.setup" ||
    { echo "$base.cpus: the script asks for no $cpus workers (_cpu = $cpus)"; exit 2; }
  online=$(getconf _NPROCESSORS_ONLN)
  [[ "$online" =~ ^[1-9][0-9]*$ ]] || { echo "the processors online are not known: $online"; exit 2; }
  if (( online >= cpus )); then
    cpus=""
  elif [[ -n "$needed" ]]; then
    echo "$online processors online, $(basename "$script") needs $cpus: it is not run"; exit 77
  elif (( online < 2 )); then
    echo "one processor online, $(basename "$script") compares workers: it is not run"; exit 77
  elif [[ -n "$write" ]]; then
    # its output would hold the workers of this machine
    echo "$online processors online, $(basename "$script") asks for $cpus: no output is written"; exit 1
  else
    echo "$online processors online: _cpu = $cpus is run as _cpu = $online"
  fi
fi
# the settings of the workers asked for, in a copy
cpus_of() { if [[ -n "$cpus" ]]; then perl -pe "s/_cpu = $cpus(?![0-9])/_cpu = $online/g" "$1"; else cat "$1"; fi; }
work=$(mktemp -d); home=$(mktemp -d); inst=""
trap 'rm -rf "$work" "$home" "$home.actual" "$home.expected" "$home.setup" ${inst:+"$inst"}' EXIT
export ZELK_BUILD="$(dirname "$zelk")"
cpus_of "$script" > "$work/$(basename "$script")" || { echo "cannot copy $script"; exit 1; }
envs=(LANG=fr HOME="$home" PATH="$PATH" ZELKDIR="$ZELK_BUILD" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}")
if [[ -f "$base.env" ]]; then
  while IFS= read -r line; do [[ -n "$line" ]] && envs+=("$line"); done < "$base.env"
fi
cd "$work"
if [[ -f "$base.setup" ]]; then
  cpus_of "$base.setup" > "$home.setup" || { echo "cannot copy $base.setup"; exit 1; }
  ( export "${envs[@]}"; source "$home.setup" ) || { echo "setup failed"; exit 1; }
  [[ -f "$work/.zelkdir" ]] && envs+=(ZELKDIR="$(cat "$work/.zelkdir")")
fi
args=""; [[ -f "$base.args" ]] && args=$(cat "$base.args")
runas=()
if [[ -f "$base.memlimit" ]]; then
  mib=$(cat "$base.memlimit")
  if [[ "${ZELK_SANITIZED:-0}" == 1 ]]; then
    asan="allocator_may_return_null=1:max_allocation_size_mb=$mib:soft_rss_limit_mb=$mib:hard_rss_limit_mb=$((2 * mib))"
    for i in "${!envs[@]}"; do
      [[ "${envs[$i]}" == ASAN_OPTIONS=* ]] && envs[$i]="${envs[$i]}:$asan"
    done
  else
    ulimit -v $((mib * 1024))
  fi
fi
if [[ -f "$base.unprivileged" ]]; then
  chmod 755 "$work"; chmod 777 "$home"
  [[ "$(id -u)" == 0 ]] && runas=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  # A build under a folder the user cannot enter (a clone inside a private
  # temporary folder): it runs a copy of the console and its kernel library.
  if [[ ${#runas[@]} -gt 0 ]] && ! "${runas[@]}" test -x "$zelk" -a -r "$ZELK_BUILD/lib"; then
    inst=$(mktemp -d); chmod 755 "$inst"
    # linked where it can be, since the library is large
    if ! cp -rl "$zelk" "$ZELK_BUILD/lib" "$inst/" 2>/dev/null; then
      rm -rf "${inst:?}"/*
      cp -r "$zelk" "$ZELK_BUILD/lib" "$inst/" || { echo "cannot copy the build for the unprivileged user"; exit 1; }
    fi
    zelk="$inst/$(basename "$zelk")"
  fi
fi
if [[ "$args" == none ]]; then
  "${runas[@]}" env -i "${envs[@]}" "$zelk" < "$(basename "$script")" > "$home.actual" 2>&1; status=$?
elif [[ "$args" == pipe ]]; then
  cat "$(basename "$script")" | "${runas[@]}" env -i "${envs[@]}" "$zelk" > "$home.actual" 2>&1; status=$?
elif [[ -n "$args" ]]; then
  read -ra words <<< "$args"
  "${runas[@]}" env -i "${envs[@]}" "$zelk" "${words[@]}" > "$home.actual" 2>&1 < /dev/null; status=$?
else
  "${runas[@]}" env -i "${envs[@]}" "$zelk" "$(basename "$script")" > "$home.actual" 2>&1 < /dev/null; status=$?
fi
if [[ -f "$base.memlimit" && "${ZELK_SANITIZED:-0}" == 1 ]]; then
  # the sanitizer's allocator says so when it refuses a block; a plain build's
  # refusal is silent
  perl -0pi -e 's/==\d+==WARNING: AddressSanitizer failed to allocate 0x[0-9a-f]+ bytes\n//g' "$home.actual"
fi
if [[ -f "$work/.zelkdir" ]]; then
  esc=$(sed 's/[][\.*^$/]/\\&/g' "$work/.zelkdir")
  sed -i "s/$esc/<ZELKDIR>/g" "$home.actual"
fi
# The version alone, not the digits of a longer number that hold it.
esc=$(printf '%s' "$version" | sed 's/[][\.*^$/]/\\&/g')
sed -i -E "s/(^|[^0-9.])$esc([^0-9]|$)/\1<VERSION>\2/g" "$home.actual"
if [[ -n "$write" ]]; then
  cp "$home.actual" "$expected" || { echo "cannot write $expected"; exit 1; }
  if [[ "$status" != 0 ]]; then
    echo "$status" > "$base.status" || { echo "cannot write $base.status"; exit 1; }
  else
    rm -f "$base.status"
  fi
  echo "wrote $expected (exit status $status)"
  exit 0
fi
want_status=0; [[ -f "$base.status" ]] && want_status=$(cat "$base.status")
rc=0
cpus_of "$expected" > "$home.expected" || { echo "cannot read $expected"; exit 1; }
if ! diff -u --label expected --label actual "$home.expected" "$home.actual"; then rc=1; fi
if [[ "$status" != "$want_status" ]]; then
  echo "exit status $status, expected $want_status"; rc=1
fi
exit $rc
