#!/bin/sh
# Start-up cost as a user sees it: start and quit of an empty script, side by
# side with PARI/GP (gp -q on an empty file), the two in turn so that each pair
# sees the same machine load. Prints, from the system's accounting of each
# finished process, the median wall time and processor time (user and system)
# of each, their peak resident memory and page faults (five runs), the ratio
# zelk/gp pair by pair (median, least and most), and the libraries zelk maps.
#
# Both run pinned to one processor (the third argument, by default the first
# of those the bench may use: under `taskset -c 2-14`, processor 2), so that the
# pairs differ by the programs alone and not by where the system puts them.
#
# Usage: sh bench/startup_bench.sh [zelk binary] [runs] [processor]
#   (defaults: build-rel/zelk, 20 runs; at least 5)
set -e
zelk=${1:-build-rel/zelk}
runs=${2:-20}
cpu=${3:-}
[ "$runs" -ge 5 ] || { echo "at least 5 runs"; exit 1; }
command -v gp >/dev/null || { echo "gp not found (apt-get install pari-gp)"; exit 1; }
[ -x "$zelk" ] || { echo "no zelk binary at $zelk"; exit 1; }
zelk=$(cd "$(dirname "$zelk")" && pwd)/$(basename "$zelk")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
echo 'quit;' >"$dir/empty.t"
: >"$dir/empty.gp"
python3 - "$zelk" "$runs" "$dir" "$cpu" <<'EOF'
import os, statistics, subprocess, sys, time
zelk, runs, d = sys.argv[1], int(sys.argv[2]), sys.argv[3]
cpu = int(sys.argv[4]) if sys.argv[4] else min(os.sched_getaffinity(0))
os.sched_setaffinity(0, {cpu})  # the programs it starts inherit it
cmds = {"zelk": [zelk, "empty.t"], "gp": ["gp", "-q", "-f", "empty.gp"]}

def run(c, env=None):
    # wall from the start to the reaping; processor time and peak from the
    # process's own accounting
    t0 = time.perf_counter()
    p = subprocess.Popen(c, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         cwd=d, env=env)
    err = p.stderr.read()
    _, status, ru = os.wait4(p.pid, 0)
    wall = time.perf_counter() - t0
    if status != 0:
        sys.exit("%s ended with status %d" % (c[0], status))
    return {"wall": wall, "cpu": ru.ru_utime + ru.ru_stime, "err": err.decode(errors="replace")}

def peak(c):
    # the resident peak and page faults of the program alone, as time(1) reads
    # them after the exec (a child's own accounting starts with its parent's
    # image)
    r = run(["/usr/bin/time", "-f", "@@ %M %R"] + c)
    kb, faults = r["err"].rsplit("@@ ", 1)[1].split()
    return int(kb) / 1024.0, int(faults)

for c in cmds.values():
    run(c)  # files in the page cache for both
got = {k: [] for k in cmds}
for _ in range(runs):
    for k, c in cmds.items():
        got[k].append(run(c))
print("# load: %.2f %.2f %.2f on %d cores; %d runs each, in turn, on processor %d"
      % (*os.getloadavg(), os.cpu_count(), runs, cpu))
for _ in range(5):
    for k, c in cmds.items():
        got[k][_]["peak"], got[k][_]["faults"] = peak(c)
for k in cmds:
    med = lambda f: statistics.median(r[f] for r in got[k] if f in r)
    print("%-5s wall %6.1f ms  cpu %6.1f ms  peak %5.1f MiB  page faults %d"
          % (k, 1e3 * med("wall"), 1e3 * med("cpu"), med("peak"), med("faults")))
for f in ("wall", "cpu", "peak"):
    ratios = [a[f] / b[f] for a, b in zip(got["zelk"], got["gp"]) if f in a and b[f] > 0]
    if ratios:
        print("zelk/gp %-4s median %.2f  least %.2f  most %.2f"
              % (f, statistics.median(ratios), min(ratios), max(ratios)))
env = dict(os.environ, LD_DEBUG="files")
libs = sorted({line.split("file=")[1].split()[0] for line in run(cmds["zelk"], env)["err"].splitlines()
               if "file=" in line and "generating link map" in line})
print("zelk maps %d libraries at start: %s" % (len(libs), " ".join(libs)))
EOF
