# Sourced by the scripts that judge zelk's answers by PARI/GP: gp_open <zelk>
# <what is checked> skips (77) without gp, makes the work and home folders
# (removed on exit), enters the work folder and draws the seeds: cases from
# $fixed are the same at every run, those from $drawn are new and printed
# when a case fails. run_zelk <script> <output> runs the console on a script
# in the fixed environment of the script tests. run_gp runs gp on its
# standard input with a stack that grows as a case needs (a drawn case may
# outgrow the default 8 MB) and without the warnings of its growth, which
# would mix with the verdict.
gp_open() {
  zelk=$(realpath "$1")
  command -v gp > /dev/null || { echo "gp is not installed: $2 are not checked against PARI/GP"; exit 77; }
  work=$(mktemp -d)
  home=$(mktemp -d)
  trap 'rm -rf "$work" "$home"' EXIT
  fixed=20261230
  drawn=$(( (RANDOM << 15) | RANDOM ))
  cd "$work" || exit 1
}
run_gp() {
  gp -q -f -D parisizemax=2G -D debugmem=0 "$@"
}
run_zelk() {
  env -i LANG=en HOME="$home" PATH="$PATH" ZELKDIR="$(dirname "$zelk")" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" "$zelk" "$1" > "$2" 2>&1
}
# gp_values: zelk's value of each of the 24 cases of zelk.txt, a line each in
# values as a GP expression (the printed terms joined), empty after an error
# or a case that printed "failed".
gp_values() {
  awk '/"case [0-9]+"/ { gsub(/[^0-9]/, ""); c = $0; z[c] = ""; next }
       c == "" { next }
       /"failed"|ZELK\[|^\tin |^\t *\^/ { bad[c] = 1; next }
       { v = $0; gsub(/\*\*/, "^", v); gsub(/^ +| +$/, "", v); if (v != "") z[c] = z[c] " " v }
       END { for (k = 1; k <= 24; k++) printf "%s\n", (k in bad || !(k in z) || z[k] == "") ? "" : z[k] }' \
    zelk.txt > values
}
# gp_conclude <verdict> <what agreed> [<count> <which cases come from which seed>]:
# GP's verdict on the cases (24 by default) is "bad 0", or the script fails
# with the verdict, the cases and zelk's output.
gp_conclude() {
  local count="${3:-24}" split="${4:-cases 1-12 from seed $fixed, 13-24 from seed $drawn}"
  if [[ "$1" != "bad 0" ]]; then
    echo "zelk and GP disagree ($split):"
    echo "$1"
    echo "--- the cases"; cat cases.t
    echo "--- zelk's output"; cat zelk.txt
    exit 1
  fi
  echo "$count $2 agree with GP (seeds $fixed and $drawn)"
}
