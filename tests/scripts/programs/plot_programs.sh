#!/usr/bin/env bash
# Plotting through the outside programs, looked at from outside zelk:
# - the command text gnuplot receives, byte for byte, from a recording program
#   found first on the search path (plots of files and vectors, blocks with
#   names between at signs, script-escape lines, PostScript, replot, reset, exit);
# - pictures drawn by the real gnuplot (PNG), byte-identical to what gnuplot
#   draws from the same command text typed to it directly, and holding the
#   curve of the data; the same after an exit typed in a block; a PostScript file;
# - file names that could run commands are refused and run nothing;
# - under Xvfb, a picture drawn by the real xmgrace, byte-identical to xmgrace
#   reading the same lines from its pipe, and not an empty graph.
# Exit 77 (skipped) when gnuplot, xmgrace, xvfb-run or ImageMagick is missing.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/plot_lib.sh"
plot_open "$1" gnuplot xmgrace xvfb-run convert compare
cp data.txt "it's.txt"
mkdir tmpd rec

# zelk with the script on standard input, so that a refused statement does not
# end it; extra VAR=value arguments go into its environment.
runzelk() {
  local script="$1"; shift
  env -i LANG=en HOME="$home" PATH="$PATH" TMPDIR="$work/tmpd" ZELKDIR="$(dirname "$zelk")" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" "$@" "$zelk" < "$script" > "$script.log" 2>&1
  grep -q "AddressSanitizer\|LeakSanitizer\|runtime error:\|internal error" "$script.log" && bad "$script: $(cat "$script.log")"
  return 0
}

# ---- the texts, received by a recording program in place of gnuplot

printf '#!/bin/sh\ncat >> %s/recorded\n' "$work" > rec/gnuplot
chmod +x rec/gnuplot
cat > texts.t <<'EOF'
_path = ""$
plotf("data.txt", 1, 2);
plotf("it's.txt", 1, 2, 3);
v = vnumR(1, 3)$ w = v*v$
plot(v, w);
plot((v, w, "with lines"), (w, v));
replot(v, w);
plot("set key left", v, w);
plot(v, w, v);
dim Y[1:2]$ Y[1] = w$ Y[2] = v$
plot(v, Y);
f = "data.txt"$
gnuplot;
plot '@f@' using 1:2
print "a@b"
print "@_path@|"
plot '@g@'
% x = 1 + \
6$ x;
% s = "a\zb"$ s;
end;
plotps("p.ps")$
plotps_end$
replot;
plotreset;
gnuplot;
exit
end;
"after exit";
plotf("data.txt", 1, 2);
EOF
runzelk texts.t PATH="$work/rec:$PATH"
# the temporary files by their order of creation
sed -E "s#$work/tmpd/[^']*#TMP#g" recorded > recorded.shown
cat > recorded.want <<'EOF'
plot  'data.txt' using 1:2   title "data.txt"  
splot  'it''s.txt' using 1:2:3   title "it's.txt"  
plot  'TMP' using 1:2  
plot  'TMP' using 1:2   with lines   ,  'TMP' using 1:2  
replot  'TMP' using 1:2  
set key left
plot  'TMP' using 1:2  
splot  'TMP' using 1:2:3  
plot  'TMP' using 1:2   ,  'TMP' using 1:2  

plot 'data.txt' using 1:2
print "a@b"
print "|"


set terminal postscript enhanced
;set term post portrait
set output 'p.ps'
set output
set term pop
replot
reset

exit
plot  'data.txt' using 1:2   title "data.txt"  
exit
EOF
diff -u recorded.want recorded.shown || bad "gnuplot did not receive the texts above"
grep -Eq 'x = +7$' texts.t.log || bad "the script-escape line did not run: $(cat texts.t.log)"
grep -Fq 's = "a\zb"' texts.t.log || bad "a backslash before no line break did not stay: $(cat texts.t.log)"
grep -q "'plot '@g@''" texts.t.log || bad "no error at the undefined name: $(cat texts.t.log)"
[[ -z "$(ls tmpd)" ]] || bad "temporary data files left: $(ls tmpd)"

# A temporary folder of a long name: the data file is named, and deleted, by
# its whole name.
long="$work/$(printf 'a%.0s' {1..200})/$(printf 'b%.0s' {1..200})/$(printf 'c%.0s' {1..200})"
mkdir -p "$long"
printf 'v = vnumR(1, 3)$\nplot(v, v*v);\n' > long.t
rm -f recorded
runzelk long.t PATH="$work/rec:$PATH" TMPDIR="$long"
grep -q "^plot  '$long/[^/']*' using 1:2  \$" recorded || bad "the long name was not sent whole: $(cat recorded)"
[[ -z "$(ls "$long")" ]] || bad "the data file of a long name was left: $(ls "$long")"

# ---- the texts xmgrace receives on its pipe, from a recording program

printf '#!/bin/sh\necho "$@" > %s/grace_args\nexec cat <&"$3" >> %s/grace_recorded\n' "$work" "$work" > rec/xmgrace
chmod +x rec/xmgrace
cat > grace_texts.t <<'EOF'
_path = ""$
_graph = grace$
plotf("data.txt", 1, 2);
v = vnumR(1, 3)$ w = v*v$
plot(v, w);
replot((v, w, "legend ""s"""));
f = "data.txt"$
grace;
read block "@f@"
end;
plotps("g.eps")$
plotps_end$
replot;
plotreset;
EOF
runzelk grace_texts.t PATH="$work/rec:$PATH"
sed -E "s#$work/tmpd/[^\"]*#TMP#g" grace_recorded > grace_recorded.shown
cat > grace_recorded.want <<'EOF'
kill g0
g0 on
with g0
read block "data.txt"
block xy "1:2"
title "data.txt"
redraw
kill g0
g0 on
with g0
read block "TMP"
block xy "1:2"
redraw
read block "TMP"
block xy "1:2"
 legend "s"
redraw

read block "data.txt"
device "EPS" op "level2"
print to "g.eps"
print
redraw
new
redraw
exit
EOF
diff -u grace_recorded.want grace_recorded.shown || bad "xmgrace did not receive the texts above"
read -r a1 a2 fd a4 < grace_args
[[ "$a1 $a2 $a4" == "-nosafe -dpipe -noask" && $fd -gt 2 ]] || bad "xmgrace started as: $(cat grace_args)"

# ---- pictures by the real gnuplot

term='set term png size 640,480'
block() {  # the four lines of the picture of data.txt into $1
  printf "%s\nset output '%s'\nplot 'data.txt' using 1:2 title \"squares\" with linespoints\nset output\n" "$term" "$1"
}
block ref_z.png | gnuplot
printf "%s\nset output 'ref_f.png'\nplot  'data.txt' using 1:2   title \"data.txt\"  \nset output\n" "$term" | gnuplot
{
  echo '_path = ""$'
  echo 'gnuplot;'; block z.png; echo 'end;'
  echo 'gnuplot;'; printf "%s\nset output 'f.png'\n" "$term"; echo 'end;'
  echo 'plotf("data.txt", 1, 2);'
  echo 'gnuplot;'; echo 'set output'; echo 'end;'
  echo 'x = vnumR(1, 6)$ y = x*x$'
  echo 'gnuplot;'; printf "%s\nset output 'v.png'\n" "$term"; echo 'end;'
  echo "plot(x, y, \"title 'data.txt'\");"
  echo 'gnuplot;'; echo 'set output'; echo 'end;'
  echo 'gnuplot;'; printf "%s\nset output 'q.png'\n" "$term"; echo 'end;'
  echo "plotf(\"it's.txt\", 1, 2);"
  echo 'gnuplot;'; echo 'set output'; echo 'end;'
  echo 'gnuplot;'; echo 'exit'; echo 'end;'
  echo 'gnuplot;'; block z2.png; echo 'end;'
  echo '"the session lives";'
  echo 'gnuplot;'; echo 'print "`touch control`"'; echo 'end;'
  echo 'plotf("x`touch pwned`.txt", 1, 2);'
  echo 'plotps("`touch pwned2`.ps")$'
  echo 'plotf("a""b`touch pwned3`"".txt", 1, 2);'
  echo 'plotps("p.ps")$ plotf("data.txt", 1, 2)$ plotps_end$'
} > pictures.t
runzelk pictures.t
for p in z f v z2; do [[ -s $p.png ]] || bad "$p.png was not written: $(cat pictures.t.log)"; done
cmp -s z.png ref_z.png || bad "the block's picture differs from gnuplot's own"
cmp -s f.png ref_f.png || bad "the picture of plotf differs from gnuplot fed its text"
cmp -s v.png ref_f.png || bad "the picture of the vectors differs from the picture of the same data in a file"
cmp -s z2.png ref_z.png || bad "after exit, the new gnuplot's picture differs"
grep -q '"the session lives"' pictures.t.log || bad "the session ended: $(cat pictures.t.log)"
# The curve: gnuplot's first colour, rising from the bottom left to the top
# right as the squares do (the key's sample is at the top right only).
curve() { convert "$1" txt:- | awk -F'[,:]' '/#9400D3/ { print $1, $2 }'; }
for p in z.png q.png; do  # lines and points, or six points alone
  n=$(curve $p | wc -l)
  (( n > 40 )) || bad "$p holds $n pixels of the curve"
  read -r x y < <(curve $p | sort -n | head -1)
  (( ${x:-999} < 120 && ${y:-0} > 380 )) || bad "$p: the leftmost point of the curve is at ($x, $y), not at the bottom"
done
[[ -e control ]] || bad "gnuplot did not run the backquote of the control line: the names below prove nothing"
for f in pwned pwned2 pwned3; do [[ ! -e $f ]] || bad "the file name ran a command: $f exists"; done
[[ $(grep -c "cannot be given to the plotting program" pictures.t.log) == 3 ]] || bad "not three errors 782: $(cat pictures.t.log)"
head -c 10 p.ps | grep -q '^%!PS-Adobe' || bad "p.ps is not PostScript"
grep -q 'data.txt' p.ps || bad "p.ps does not hold the title data.txt"

# ---- a picture by the real xmgrace, under Xvfb

glines() {  # $1: the picture; $2: with the data (1) or an empty graph (0)
  [[ $2 == 1 ]] && printf 'read block "data.txt"\nblock xy "1:2"\n'
  printf 'autoscale\nredraw\nhardcopy device "PNG"\nprint to "%s"\nprint\n' "$1"
}
{ glines ref_g.png 1; echo exit; } | timeout 120 xvfb-run -a xmgrace -nosafe -dpipe 0 -noask
{ glines empty_g.png 0; echo exit; } | timeout 120 xvfb-run -a xmgrace -nosafe -dpipe 0 -noask
{ echo 'grace;'; glines g.png 1; echo 'end;'; } > grace.t
timeout 300 xvfb-run -a bash -c 'env -i LANG=en HOME="$1" PATH="$PATH" DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" \
  ZELKDIR="$2" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" "$3" < grace.t > grace.t.log 2>&1' _ "$home" "$(dirname "$zelk")" "$zelk"
[[ -s g.png ]] || bad "g.png was not written: $(cat grace.t.log)"
cmp -s g.png ref_g.png || bad "the grace block's picture differs from xmgrace's own"
drawn=$(compare -metric AE g.png empty_g.png null: 2>&1)
(( ${drawn%%.*} > 50 )) || bad "g.png differs from an empty graph in $drawn pixels only"

exit $((fails > 0))
