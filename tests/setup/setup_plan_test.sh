#!/bin/bash
# The set-up installs only what is missing and never swaps out what the machine
# has: run against stand-ins for dpkg-query, apt-get and locale that read and
# record a pretend machine, then (on Debian) apt-get's own plan of what it
# would install here.
# Usage: setup_plan_test.sh <scripts/setup-debian.sh>
set -u
setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
# dpkg-query -W -f=... NAME: installed when NAME is a line of $FAKE_INSTALLED.
for last; do :; done
grep -qx "$last" "$FAKE_INSTALLED" && printf 'install ok installed' && exit 0
exit 1
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "$*" >>"$FAKE_APT_LOG"
STUB
cat >"$work/bin/locale" <<'STUB'
#!/bin/sh
printf 'C\nen_US.utf8\nfr_FR.utf8\n'
STUB
chmod +x "$work/bin/"*

# Every package of the list, as words, the first of each group standing for it.
all=$(sed -n '/^PKGS="/,/"$/p' "$setup" | sed 's/^PKGS="//; s/"$//' | tr ' ' '\n' | grep -v '^$')

plan() {  # plan <installed-file>: the packages the set-up would install
  FAKE_INSTALLED=$1 PATH="$work/bin:$PATH" ZELK_SETUP_PLAN=1 sh "$setup" | sed -n 's/^install://p' | xargs
}
check() {  # check <case> <got> <want>
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: the set-up would install '$2', not '$3'"; fail=1
  else
    echo "ok   $1"
  fi
}

# A machine with every package, gnuplot as its X11 build: nothing to install.
echo "$all" | sed 's/|.*//; s/^gnuplot-nox$/gnuplot-x11/' >"$work/x11"
check "gnuplot-x11 kept" "$(plan "$work/x11")" ""
echo "$all" | sed 's/|.*//; s/^gnuplot-nox$/gnuplot-qt/' >"$work/qt"
check "gnuplot-qt kept" "$(plan "$work/qt")" ""
# No gnuplot at all, and one library missing: both are installed, gnuplot as -nox.
echo "$all" | sed 's/|.*//' | grep -vx -e gnuplot-nox -e libfftw3-dev >"$work/bare"
check "missing ones only" "$(plan "$work/bare")" "libfftw3-dev gnuplot-nox"

# apt-get is asked for what is missing, gnuplot-x11 left alone, and told never
# to remove anything.
grep -vx libfftw3-dev "$work/x11" >"$work/x11-fftw"
: >"$work/apt.log"
FAKE_INSTALLED="$work/x11-fftw" FAKE_APT_LOG="$work/apt.log" PATH="$work/bin:$PATH" \
  sh "$setup" >/dev/null 2>&1
if grep -qx -- "install -y -qq --no-remove libfftw3-dev" "$work/apt.log" &&
   ! grep -qE '(^| )(remove|purge|autoremove)( |$)' "$work/apt.log"; then
  echo "ok   apt-get installs without removing"
else
  echo "FAIL apt-get was called as:"; cat "$work/apt.log"; fail=1
fi

# On a Debian machine: apt-get's own plan for what this machine lacks removes
# nothing.
if command -v apt-get >/dev/null && command -v dpkg-query >/dev/null; then
  missing=$(ZELK_SETUP_PLAN=1 sh "$setup" | sed -n 's/^install://p')
  if [ -n "$(echo $missing)" ]; then
    out=$(apt-get -s install --no-remove $missing 2>&1)
    if echo "$out" | grep -q '^Remv '; then
      echo "FAIL apt-get would remove packages:"; echo "$out" | grep '^Remv '; fail=1
    else
      echo "ok   apt-get's plan for$missing removes nothing"
    fi
  else
    echo "ok   this machine has every package"
  fi
fi
exit $fail
