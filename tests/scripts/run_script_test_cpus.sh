#!/usr/bin/env bash
# The workers a script test asks for (<name>.cpus) against the processors
# online, told to the driver by a getconf of its own: the settings follow the
# processors where at least 2 are, the test is skipped where it cannot run,
# and the file must name a setting of the script. The console is a stand-in
# that shows the script it was given and the workers set in it, as a plain
# number the driver does not rewrite in the expected output, so that the
# expected output of fewer workers is written here: a run that kept its four
# workers, or whose expected output was not rewritten, does not match it.
# Usage: run_script_test_cpus.sh <run_script_test.sh>
set -u
driver="$(realpath "$1")"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
fails=0
bad() { echo "FAIL: $*"; fails=$((fails + 1)); }
mkdir "$dir/bin" "$dir/build"
cat > "$dir/bin/getconf" <<'EOF'
#!/bin/sh
[ "$1" = _NPROCESSORS_ONLN ] && { echo "$ONLINE"; exit 0; }
exit 1
EOF
cat > "$dir/build/zelk" <<'EOF'
#!/bin/sh
cat "$1"
[ -f made.txt ] && cat made.txt
grep -ho '_cpu = [0-9]*' "$1" made.txt 2>/dev/null | sed 's/_cpu = /workers /'
EOF
chmod +x "$dir/bin/getconf" "$dir/build/zelk"
run() { (cd "$dir" && ONLINE=$1 PATH="$dir/bin:$PATH" bash "$driver" "${@:2}" 2>&1); }
printf '_cpu = 1$ _cpu;\n_cpu = 4$ _cpu;\n_cpu = 40$\n' > "$dir/w.t"
run 4 --write build/zelk w.t 0.0 > /dev/null || { echo "FAIL: no expected output written"; exit 1; }
mv "$dir/w.out" "$dir/w.four"
# online, the .cpus line, the status, a word of the driver's message, the
# workers the script then asks for (a script that needs its workers may set
# them as it will: "3 needed" names no setting of it)
cases=(
  "15|4|0||4"
  "4|4|0||4"
  "3|4|0|run as _cpu = 3|3"
  "2|4|0|run as _cpu = 2|2"
  "1|4|77|not run|"
  "3|4 needed|77|needs 4|"
  "4|4 needed|0||4"
  "2|3 needed|77|needs 3|"
  "2|5|2|no 5 workers|"
  "2|4 always|2|a count of workers|"
  "2|four|2|a count of workers|"
  "|4|2|not known|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r online line want words workers <<< "$c"
  echo "$line" > "$dir/w.cpus"
  sed "s/^workers 4$/workers ${workers:-4}/" "$dir/w.four" > "$dir/w.out"
  out=$(run "$online" build/zelk w.t 0.0); status=$?
  [[ $status == "$want" ]] || bad "$online online, .cpus '$line': status $status, expected $want: $out"
  [[ -z "$words" || "$out" == *"$words"* ]] || bad "$online online, .cpus '$line': no '$words' in: $out"
done
# no expected output is written for fewer
echo 4 > "$dir/w.cpus"
cp "$dir/w.four" "$dir/w.out"
out=$(run 2 --write build/zelk w.t 0.0) && bad "2 online, --write wrote: $out"
cmp -s "$dir/w.out" "$dir/w.four" || bad "2 online, --write changed the expected output"
# the settings of a setup follow too
printf 'echo "_cpu = 4" > made.txt\n' > "$dir/s.setup"
printf 'the setup made:\n' > "$dir/s.t"
run 4 --write build/zelk s.t 0.0 > /dev/null
echo 4 > "$dir/s.cpus"
sed 's/^workers 4$/workers 2/' "$dir/s.out" > "$dir/s.two" && mv "$dir/s.two" "$dir/s.out"
out=$(run 2 build/zelk s.t 0.0) || bad "2 online, a setup's setting: $out"
exit $((fails > 0))
