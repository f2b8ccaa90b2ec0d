#!/usr/bin/env bash
# The guide's checker on a small examples folder: a script, its output and a
# helper it runs. The right guide passes; each broken one is refused.
# Usage: guide_examples_test.sh CHECKER
set -u
checker="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/examples"
printf 'a = 1;\n' > "$dir/examples/a.t"
printf '\nbanner\nhelp; hint\n\n   1\n' > "$dir/examples/a.out"
printf 'echo helper\n' > "$dir/examples/h.sh"
fence='```'
helper="${fence}bash examples/h.sh
echo helper
${fence}"
script="${fence}zelk examples/a.t
a = 1;
${fence}"
output="${fence}output examples/a.out
   1
${fence}"
fails=0
check() {  # expected status (0 or 1), what the case is, the guide's text
  printf '%s\n' "$3" > "$dir/guide.md"
  bash "$checker" "$dir/guide.md" "$dir/examples" > "$dir/said" 2>&1
  local got=$?
  [[ $got == "$1" ]] || { echo "FAIL: $2: status $got: $(cat "$dir/said")"; fails=1; }
}
check 0 "helper, script, output" "$helper
$script
$output"
check 1 "the helper not shown" "$script
$output"
check 1 "the helper differs" "${helper/helper
/other
}
$script
$output"
check 1 "the helper between the script and its output" "$script
$helper
$output"
check 1 "a helper block naming a script" "${fence}bash examples/a.t
a = 1;
${fence}
$script
$output"
check 1 "the output differs" "$helper
$script
${output/1/2}"
exit $fails
