# The sessions of the exhaustion script tests: session NAME KIB runs the
# statements read from standard input in a session of its own, under KIB KiB of
# address space (ulimit -v; a sanitized build, whose shadow memory needs a huge
# address space, has its allocator refuse single blocks past that size: its
# limit on the whole would end the process at the first refused block of the
# C++ library's, which only that checker does), and appends to session.txt what every build must show:
# where the memory suffices a statement computes, where it does not it fails
# with error 436, and the messages of failing statements (which differ between
# builds) are left out; the probes after it are kept, and the status when the
# session ended otherwise than normally.
session() {
  local name=$1 kib=$2
  cat > s.t
  if [[ "${ZELK_SANITIZED:-0}" == 1 ]]; then
    local mib=$((kib / 1024))
    ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:max_allocation_size_mb=$mib" \
      "$ZELK_BUILD/zelk" < s.t > run.txt 2>&1
  else
    ( ulimit -v "$kib"; "$ZELK_BUILD/zelk" < s.t > run.txt 2>&1 )
  fi
  local status=$?
  echo "== $name" >> session.txt
  # read from a pipe, as a person types: a failed statement takes its line
  # along, the next line runs
  sed -E 's/^(> ?)+//' run.txt |
    grep -v -e '^ZELK\[' -e '^	' -e '^ Information' -e 'failed to allocate' -e '^ *$' -e BIENVENUE -e "^Taper" \
      >> session.txt
  # a statement that failed makes the status 1; anything else is an end
  [[ $status == 0 || $status == 1 ]] || echo "status $status" >> session.txt
  rm -f s.t run.txt
}
