#!/bin/sh
# Installs every Debian package that the build, the tests and the benchmarks need
# (gfortran: the test that compiles the Fortran export; python3-numpy: the
# reference of the vector benchmark; pari-gp: the reference of the modular
# products and Chinese remaindering; libedit-dev: the console's line editing;
# libopenblas-dev: the BLAS and LAPACK of the matrix products and solvers;
# gap, gap-scscp: the SCSCP peer of the protocol tests).
# Safe to run again: apt-get skips what is already there.
set -e
PKGS="build-essential gfortran cmake ninja-build ccache bison flex git python3 clang
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libgmp-dev libmpfr-dev libmpc-dev liblapack-dev libopenblas-dev libffi-dev libltdl-dev libxml2-dev
  libflint-dev python3-numpy pari-gp libedit-dev pkg-config gap gap-scscp
  gnuplot-nox grace xvfb imagemagick"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi
