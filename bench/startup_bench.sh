#!/bin/sh
# Start-up cost as a user sees it: start and quit of an empty script, side by
# side with PARI/GP (gp -q on an empty file), the two interleaved so that both
# see the same machine load. Prints the median and least wall time of each,
# their ratio, and the peak resident memory and page faults of one run.
#
# Usage: sh bench/startup_bench.sh [zelk binary] [runs]
#   (defaults: build-rel/zelk, 20 runs)
set -e
zelk=${1:-build-rel/zelk}
runs=${2:-20}
command -v gp >/dev/null || { echo "gp not found (apt-get install pari-gp)"; exit 1; }
[ -x "$zelk" ] || { echo "no zelk binary at $zelk"; exit 1; }
zelk=$(cd "$(dirname "$zelk")" && pwd)/$(basename "$zelk")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
echo 'quit;' >"$dir/empty.t"
: >"$dir/empty.gp"
python3 - "$zelk" "$runs" "$dir" <<'EOF'
import os, statistics, subprocess, sys, time
zelk, runs, d = sys.argv[1], int(sys.argv[2]), sys.argv[3]
cmds = {"zelk": [zelk, "empty.t"], "gp": ["gp", "-q", "-f", "empty.gp"]}
times = {k: [] for k in cmds}
def run(c, **kw):
    return subprocess.run(c, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, cwd=d, **kw)
for k, c in cmds.items():
    run(c)  # files in the page cache for both
for _ in range(runs):
    for k, c in cmds.items():
        t0 = time.perf_counter()
        run(c)
        times[k].append(time.perf_counter() - t0)
print("# load: %.2f %.2f %.2f on %d cores; %d runs each" % (*os.getloadavg(), os.cpu_count(), runs))
for k, c in cmds.items():
    r = run(["/usr/bin/time", "-f", "%M %R"] + c, stderr=subprocess.PIPE, text=True)
    peak, faults = r.stderr.strip().split("\n")[-1].split()
    print("%-5s median %6.1f ms  least %6.1f ms  peak %5.1f MiB  page faults %s"
          % (k, 1e3 * statistics.median(times[k]), 1e3 * min(times[k]), int(peak) / 1024, faults))
print("zelk/gp median %.2f" % (statistics.median(times["zelk"]) / statistics.median(times["gp"])))
EOF
