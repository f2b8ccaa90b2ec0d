#!/bin/sh
# The compiler cache's launcher where the system headers are precompiled:
# ccache_pch.sh <ccache> <compiler> <argument...>. A precompiled header
# (clang's .pch, gcc's .gch) holds the absolute folder of the build, so the
# cache hashes, in its place, the .sum file written beside it
# (pch_external_checksum): a digest of what went into it, which is the same
# in every clone (cmake/pch_sum.py). The objects made with it then serve a
# clone in any folder. clang's header is never served to another clone (its
# compile names it by absolute path), where clang would look for the files it
# was made of; gcc's names no file it needs again.
ccache=$1
shift
out=
prev=
for arg in "$@"; do
  [ "$prev" = -o ] && out=$arg
  prev=$arg
done
case $out in
  *.pch | *.gch) ;;
  *) exec "$ccache" "$@" ;;
esac
# a digest left by an earlier header would vouch for this one
rm -f "$out.sum"
"$ccache" "$@" || exit
exec python3 "$(dirname "$0")/pch_sum.py" "$out" "$@"
