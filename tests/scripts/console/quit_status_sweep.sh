#!/usr/bin/env bash
# quit and exit with a status, in every form, from every place, on every road
# in: a script file, standard input read from a file, a pipe. A status from 0
# to 255 written as "quit n", "quit(n)" (any blanks) ends the session with n
# from the top, an if block, a loop or a procedure; anything else after the
# word is refused, the session goes on and ends as failed (1). 120 cases, half
# from a fixed seed, half from a seed drawn at each run, printed on failure.
set -u
zelk="$(realpath "$1")"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cd "$work"
export LANG=en HOME="$work" ZELKDIR="$(dirname "$zelk")"
fixed=166; drawn=$(( $(date +%s) % 100000 ))
failures=0
blanks() { local n=$((RANDOM % 3)); printf '%*s' "$n" ''; }
for c in $(seq 1 120); do
  (( c == 1 )) && RANDOM=$fixed
  (( c == 61 )) && RANDOM=$drawn
  seed=$(( c <= 60 ? fixed : drawn ))
  word=quit; (( RANDOM % 2 )) && word=exit
  n=$((RANDOM % 256))
  case $((RANDOM % 3)) in
    0) stmt="$word $n" ;;
    1) stmt="$word($(blanks)$n$(blanks))" ;;
    *) stmt="$word$(blanks) ($n)" ;;
  esac
  want=$n
  if (( RANDOM % 4 == 0 )); then
    # no status: a name, an expression, a sign, out of range, a fraction
    case $((RANDOM % 6)) in
      0) stmt="$word(x)" ;;
      1) stmt="$word $n + 1" ;;
      2) stmt="$word(-$((n + 1)))" ;;
      3) stmt="$word $((256 + RANDOM % 1000))" ;;
      4) stmt="$word($n.5)" ;;
      *) stmt="$word $n $n" ;;
    esac
    want=refused
  fi
  end=';'; (( RANDOM % 2 )) && end='$'
  case $((RANDOM % 4)) in
    0) body="$stmt$end" ;;
    1) body="if (1 == 1) then { $stmt$end };" ;;
    2) body="for k = 1 to 3 { if (k == 2) then { $stmt$end }; };" ;;
    *) body="macro f[] { $stmt$end }; %f;" ;;
  esac
  road=$((RANDOM % 3))
  printf 'x = 1$\n%s\nmsg("after\\n")$\n' "$body" > case.t
  case $road in
    0) "$zelk" case.t > out 2>&1 < /dev/null; got=$? ;;
    1) "$zelk" < case.t > out 2>&1; got=$? ;;
    *) cat case.t | "$zelk" > out 2>&1; got=$? ;;
  esac
  ok=1
  if [[ $want == refused ]]; then
    # refused with quit's forms; a file stops at the error, a stream goes on
    grep -q "takes only these forms" out || ok=0
    [[ $got == 1 ]] || ok=0
    if (( road == 0 )); then grep -Eq '(^|> )after$' out && ok=0; else grep -Eq '(^|> )after$' out || ok=0; fi
  else
    [[ $got == "$want" ]] || ok=0
    grep -Eq '(^|> )after$' out && ok=0
  fi
  if (( ! ok )); then
    failures=$((failures + 1))
    echo "case $c (seed $seed, road $road): expected $want, status $got"
    cat case.t; cat out
  fi
done
echo "$((120 - failures)) passed, $failures failed"
(( failures == 0 ))
