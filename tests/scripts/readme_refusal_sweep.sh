#!/usr/bin/env bash
# Calls every word of the table of words (its third argument) in every numeric
# mode with a few simple arguments (a series, a number, a vector) and checks the
# README's "What the system does not do" against what the calls meet:
# - each refusal of a call (error 701 or 473, "not available in this version",
#   or 516, "not defined for an object of type") names a word that a statement
#   of that section runs, so that no refusal goes unlisted;
# - each statement of the section written as `statement` (error N) still
#   reports error N, so that nothing listed there works (the "Not built yet"
#   list itself is checked by readme_not_built.sh);
# - no statement of the section leaks, in any mode (the leak checker of a
#   sanitized build).
# Words left out, each for its reason: quit and exit end the session; pause
# waits for a key, or sleeps for the seconds it is given. The words that open a
# block of an outside program (gnuplot, grace, maple, mathematica) are called
# as their block, which a program that cannot start reads up to its end.
set -u
zelk=$(realpath "$1"); readme="$2"; words="$3"; catalogue="$4"
work=$(mktemp -d); home=$(mktemp -d)
trap 'rm -rf "$work" "$home"' EXIT
modes=(NUMDBL NUMQUAD NUMFPMP NUMRAT NUMRATMP NUMDBLINT NUMQUADINT)
run() {  # run <script> <output>: English texts, no outside program on the path
  (cd "$work" && env -i LANG=en HOME="$home" PATH=/nonexistent ZELKDIR="$(dirname "$zelk")" \
     ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" "$zelk" < "$1" > "$2" 2>&1)
}

# The words and their other spellings (also=a,b), one a line.
awk '$1 == "word" { print $2; for (k = 3; k <= NF; ++k) if ($k ~ /^also=/) {
       n = split(substr($k, 6), a, ","); for (j = 1; j <= n; ++j) print a[j] } }' "$words" |
  grep -v -x -E 'quit|exit|pause' > "$work/words"
[[ $(wc -l < "$work/words") -gt 100 ]] || { echo "the table of words gives too few words"; exit 1; }

# One script a mode: before each call a marker names the word and the argument;
# the mode and the vector are set again each time, as a call may reset them.
for m in "${modes[@]}"; do
  while IFS= read -r w; do
    case "$w" in
      gnuplot|grace|maple|mathematica)
        printf '"@w %s block";\n_modenum = %s$\n%s;\nend;\n' "$w" "$m" "$w" ;;
      *)
        for a in "1 + x" "2" "v"; do
          printf '"@w %s %s";\n_modenum = %s$ v = vnumR(1, 3, 1)$ try { %s(%s); } catch { };\n' "$w" "$a" "$m" "$w" "$a"
        done ;;
    esac
  done < "$work/words" > "$work/$m.t"
  printf '"@end";\n' >> "$work/$m.t"
  run "$work/$m.t" "$work/$m.out" &
done
wait

# The section, and the statements it runs (backticked texts ending a statement).
awk '/^## /{on = ($0 == "## What the system does not do"); next} on' "$readme" > "$work/section"
[[ -s "$work/section" ]] || { echo "README: no section \"What the system does not do\""; exit 1; }
tr '\n' ' ' < "$work/section" | grep -o '`[^`]*[;$]`' | sed 's/^`//; s/`$//' > "$work/statements"

rc=0
for m in "${modes[@]}"; do
  if ! grep -q '"@end"' "$work/$m.out"; then
    echo "mode $m: the calls did not all run; the output ends with:"
    tail -n 5 "$work/$m.out"
    rc=1
    continue
  fi
  awk -v mode="$m" '
    /"@w / { s = $0; sub(/.*"@w /, "", s); sub(/".*/, "", s); cur = s; next }
    /is not available in this version|is not defined for an object of type/ { print mode "\t" cur "\t" $0 }
  ' "$work/$m.out" >> "$work/refusals"
done
touch "$work/refusals"
# one line a call: the modes that refuse it, and the first text
while IFS=$'\t' read -r call modelist text; do
  word=${call%% *}
  if ! grep -qE "(^|[^A-Za-z0-9_])${word}([^A-Za-z0-9_]|$)" "$work/statements"; then
    echo "README: $call is refused ($modelist) and no statement of \"What the system does not do\" runs $word:"
    echo "  ${text#> }"
    rc=1
  fi
done < <(awk -F'\t' '!(($2, $1) in seen) { seen[$2, $1] = 1; if (!($2 in modes)) { order[++n] = $2; text[$2] = $3 }
                     modes[$2] = modes[$2] ($2 in modes && modes[$2] != "" ? " " : "") $1 }
                     END { for (k = 1; k <= n; ++k) print order[k] "\t" modes[order[k]] "\t" text[order[k]] }' \
           "$work/refusals")

# `statement` (error N): the statement still reports error N, found by its text
# in the English catalogue.
tr '\n' ' ' < "$work/section" | grep -oE '`[^`]*[;$]` \(error [0-9]+' |
  sed -E 's/^`(.*)` \(error ([0-9]+)$/\2\t\1/' > "$work/listed"
while IFS=$'\t' read -r n stmt; do
  text=$(awk -v n="$n" '/^\$set/ { s = $2 } s == 2 && $1 == n { $1 = ""; print substr($0, 2); exit }' "$catalogue")
  # the text as a pattern: each conversion stands for any text
  pattern=$(printf '%s' "$text" | sed -E 's/[][\.*^$(){}+?|/]/\\&/g; s/%[-+ #0-9.]*(l|ll|h)?[a-zA-Z]/.*/g')
  if [[ -z "$text" ]]; then
    echo "README: error $n after '$stmt' has no text in the catalogue"
    rc=1
    continue
  fi
  printf '%s\n' "$stmt" > "$work/listed.t"
  run "$work/listed.t" "$work/listed.out"
  if ! grep -qE -- "$pattern" "$work/listed.out"; then
    echo "README: '$stmt' no longer reports error $n ($text); drop or change its line:"
    tail -n 5 "$work/listed.out"
    rc=1
  fi
done < "$work/listed"

# No listed statement leaks what its refusal was handed: all of them in one
# session a mode, under the leak checker of a sanitized build.
for m in "${modes[@]}"; do
  while IFS= read -r stmt; do printf '_modenum = %s$ _mode = POLY$\n%s\n' "$m" "$stmt"; done \
    < "$work/statements" > "$work/leaks_$m.t"
  printf '"@end";\n' >> "$work/leaks_$m.t"
  run "$work/leaks_$m.t" "$work/leaks_$m.out" &
done
wait
for m in "${modes[@]}"; do
  if ! grep -q '"@end"' "$work/leaks_$m.out" || grep -q 'ERROR: \(LeakSanitizer\|AddressSanitizer\)' "$work/leaks_$m.out"; then
    echo "mode $m: the statements of \"What the system does not do\" leak or fail:"
    grep -A12 -m3 'leak of\|ERROR: AddressSanitizer' "$work/leaks_$m.out" | head -n 40
    rc=1
  fi
done
exit $rc
