#!/usr/bin/env bash
# A plot made by the last statement of a script still holds its data once zelk
# has ended: gnuplot draws a PNG and gracebat prints a PostScript file from the
# temporary data files that zelk deletes as it ends. Each picture is compared
# with the one the program makes from the same data read from a file; the
# script runs both as a file and from standard input.
# Exit 77 (skipped) when gnuplot or gracebat is missing.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/plot_lib.sh"
plot_open "$1" gnuplot gracebat
mkdir tmpd bin
# xmgrace's place on the search path taken by gracebat, which needs no display
printf '#!/bin/sh\nexec gracebat "$@"\n' > bin/xmgrace
chmod +x bin/xmgrace

# $1: how the script reaches zelk (file or stdin); $2: the script
runzelk() {
  local how="$1" script="$2"
  local envs=(LANG=en HOME="$home" PATH="$work/bin:$PATH" TMPDIR="$work/tmpd" ZELKDIR="$(dirname "$zelk")"
              ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}")
  if [[ $how == file ]]; then
    env -i "${envs[@]}" "$zelk" "$script" > "$script.log" 2>&1
  else
    env -i "${envs[@]}" "$zelk" < "$script" > "$script.log" 2>&1
  fi
  grep -q "AddressSanitizer\|LeakSanitizer\|runtime error:\|internal error" "$script.log" && bad "$script: $(cat "$script.log")"
  return 0
}

term='set term png size 640,480'
printf "%s\nset output 'ref.png'\nplot  'data.txt' using 1:2   title \"data.txt\"  \n" "$term" | gnuplot
[[ -s ref.png ]] || bad "gnuplot drew no reference picture"
# grace's PostScript names its date: that line is left out of the comparison
gracelines() {  # $1: the data file, $2: the picture
  printf 'device "EPS" op "level2"\nprint to "%s"\nkill g0\ng0 on\nwith g0\nread block "%s"\nblock xy "1:2"\nredraw\nprint\n' "$2" "$1"
}
gracelines data.txt ref.eps | gracebat -nosafe -dpipe 0 -noask
[[ -s ref.eps ]] || bad "gracebat printed no reference picture"
nodate() { grep -v '^%%CreationDate' "$1"; }

for how in file stdin; do
  cat > gnuplot_$how.t <<EOF
gnuplot;
$term
set output 'g_$how.png'
end;
x = vnumR(1, 6)\$ y = x*x\$
plot(x, y, "title 'data.txt'");
EOF
  runzelk $how gnuplot_$how.t
  [[ -s g_$how.png ]] || bad "$how: the PNG is empty: $(cat gnuplot_$how.t.log)"
  cmp -s g_$how.png ref.png || bad "$how: the PNG is not gnuplot's picture of the data: $(cat gnuplot_$how.t.log)"

  cat > grace_$how.t <<EOF
_graph = grace\$
x = vnumR(1, 6)\$ y = x*x\$
plotps("p_$how.eps")\$ plot(x, y)\$ plotps_end\$
EOF
  runzelk $how grace_$how.t
  [[ -s p_$how.eps ]] || bad "$how: gracebat printed nothing: $(cat grace_$how.t.log)"
  diff <(nodate ref.eps) <(nodate p_$how.eps) > /dev/null ||
    bad "$how: the PostScript is not gracebat's picture of the data: $(cat grace_$how.t.log)"
  [[ -z "$(ls tmpd)" ]] || bad "$how: temporary data files left: $(ls tmpd)"
done

exit $((fails > 0))
