#!/usr/bin/env bash
# Runs every example of the README's language section and compares what zelk
# prints with the output the README shows, so that the text and the program
# cannot drift apart.
# In the section an example is a fenced block "```zelk" (run as a script file) or
# "```zelk-pipe" (fed through a pipe), followed by its "```output" block: what
# zelk prints after its banner, in English. Any other fenced block there fails
# the test: an example nobody runs is one that can go wrong unseen.
set -u
zelk=$(realpath "$1"); readme="$2"
work=$(mktemp -d); home=$(mktemp -d)
trap 'rm -rf "$work" "$home"' EXIT

# The section: from "## Language" up to the next second-level heading.
awk '/^## /{on = ($0 == "## Language"); next} on' "$readme" > "$work/section"

# Each fenced block into its own file: block.N.kind holds the text.
awk -v dir="$work" '
  /^```/ {
    if (!inside) { kind = substr($0, 4); n++; file = sprintf("%s/block.%03d.%s", dir, n, kind);
                   printf "" > file; inside = 1 }
    else { close(file); inside = 0 }
    next
  }
  inside { print >> file }
  END { if (inside) { print "unclosed fenced block" > "/dev/stderr"; exit 1 } }
' "$work/section" || exit 1

# Drops the banner (up to the blank line after the help hint) and trailing blanks.
clean() {
  awk 'done { print; next } /help;/ { hint = 1; next } hint && /^$/ { done = 1 }' "$1" | sed 's/[ \t]*$//'
}

rc=0; examples=0; pending=""
for f in "$work"/block.*; do
  kind="${f##*.}"
  case "$kind" in
    zelk|zelk-pipe)
      [[ -n "$pending" ]] && { echo "README: example $(basename "$pending") has no output block"; rc=1; }
      pending="$f" ;;
    output)
      if [[ -z "$pending" ]]; then echo "README: output block $(basename "$f") follows no example"; rc=1; continue; fi
      examples=$((examples + 1))
      run=$(mktemp -d "$work/run.XXX")
      cp "$pending" "$run/example.t"
      envs=(LANG=en HOME="$home" PATH="$PATH" ZELKDIR="$(dirname "$zelk")" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}")
      if [[ "${pending##*.}" == zelk-pipe ]]; then
        (cd "$run" && cat example.t | env -i "${envs[@]}" "$zelk" > actual 2>&1); status=$?
      else
        (cd "$run" && env -i "${envs[@]}" "$zelk" example.t > actual 2>&1 < /dev/null); status=$?
      fi
      clean "$run/actual" > "$run/got"
      sed 's/[ \t]*$//' "$f" > "$run/want"
      if ! diff -u --label "README output" --label "zelk" "$run/want" "$run/got"; then
        echo "README example:"; cat "$pending"; rc=1
      fi
      [[ "$status" == 0 ]] || { echo "README example ends with status $status:"; cat "$pending"; rc=1; }
      pending="" ;;
    *)
      echo "README: fenced block of kind '$kind' in the language section is not run"; rc=1 ;;
  esac
done
[[ -n "$pending" ]] && { echo "README: example $(basename "$pending") has no output block"; rc=1; }
[[ "$examples" -gt 0 ]] || { echo "README: no example found in the language section"; rc=1; }
exit $rc
