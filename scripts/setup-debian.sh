#!/bin/sh
# Installs every Debian package that the build, the tests and the benchmarks need
# (gfortran: the test that compiles the Fortran export; lld: the linker of the
# checked programs; python3-numpy: the reference of the vector benchmark;
# python3-sympy: the reference of the random sweeps of series against SymPy;
# pari-gp: the reference of the modular products and Chinese remaindering;
# libflint-dev: the integer factorization's lattice recombination (the kernel
# falls back to its search over subsets without it) and the benchmarks' peer;
# libfftw3-dev: the double Fourier transforms and the products of long
# leaves of doubles (the kernel falls back to its radix-2 kernels and to the
# rows without it) and the FFT benchmark's peer;
# libedit-dev: the console's line editing;
# libopenblas-dev: the BLAS and LAPACK of the matrix products and solvers;
# gap, gap-scscp: the SCSCP peer of the protocol tests; libwxgtk3.2-dev: the
# desktop front end; xvfb, xdotool, xclip, x11-utils, imagemagick, openbox, fonts and
# locales: its window tests, in French and English (ghostscript: the text of the
# printed pages); openmpi-bin, libopenmpi-dev: the
# MPI host zelkmpi and its tests).
# Safe to run again, and it leaves the machine's own choices alone: it installs
# only what is missing, an entry "a|b" is there when either package is (gnuplot
# comes as -nox, -x11 or -qt, which exclude one another), and apt-get is told
# never to remove a package, so a plan that would swap one out stops instead.
# ZELK_SETUP_PLAN=1 prints the packages it would install and does nothing.
set -e
PKGS="build-essential gfortran cmake ninja-build ccache bison flex git python3 clang lld
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libgmp-dev libmpfr-dev libmpc-dev liblapack-dev libopenblas-dev libffi-dev libltdl-dev libxml2-dev
  libflint-dev libfftw3-dev python3-numpy python3-sympy pari-gp libedit-dev pkg-config gap gap-scscp
  gnuplot-nox|gnuplot-x11|gnuplot-qt grace xvfb imagemagick ghostscript
  libwxgtk3.2-dev xdotool xclip x11-utils openbox fonts-dejavu-core locales
  openmpi-bin libopenmpi-dev"
installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
missing=""
for entry in $PKGS; do
  found=""
  for p in $(echo "$entry" | tr '|' ' '); do
    if installed "$p"; then found=1; break; fi
  done
  # The first of a group is the one installed when none is.
  [ -n "$found" ] || missing="$missing ${entry%%|*}"
done
if [ -n "${ZELK_SETUP_PLAN:-}" ]; then
  echo "install:$missing"
  exit 0
fi
if [ -n "$missing" ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-remove $missing
fi
# The window tests run in French and in English.
for loc in fr_FR.UTF-8 en_US.UTF-8; do
  if ! locale -a 2>/dev/null | grep -qi "^$(echo $loc | sed 's/UTF-8/utf8/')$"; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO sed -i "s/^# *\($loc UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$loc UTF-8" /etc/locale.gen || echo "$loc UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  fi
done
