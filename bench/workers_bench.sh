#!/bin/sh
# The series engine on one worker and on many, as a user types the work: each
# row is a setup and a statement run in a fresh process (workers_driver) with
# "_cpu = 1" and with "_cpu = W", the two in turn (which goes first
# alternating) and pinned to the same processors, so that both see the same
# load. The statement is timed by the driver's own clock: its first run
# ("cold", the first product of the process) and the median of its repeats
# ("warm"). The ratio W workers over 1 worker is taken pair by pair: median
# [least greatest], and how many pairs of all were slower on W ("W>1"). What
# each run prints of its results must be what the one-worker run printed
# ("check").
#
# Rows: fateman10 (f*(f+1), f = (1+x+y+z+t)^10, integers); the product of
# p = (1 + x/3 + y/5 + z/2 + w/7)^12 by p+1 under the truncations
# ({x, 6}, {y, 6}) and ({(x, y, z, w), 12}); the Poisson product f*(f+1),
# f = (1+x+y+X+1/X+Y+1/Y)^10 with X, Y the exponentials of two angles (2,926
# terms), recursive and in homogeneous blocks (f*f), and p*(p+1),
# p = (1+x/3+y/5+(X+1/X)/2+(Y+1/Y)/7)^10 in blocks; the dense block product
# p*p, p = (1+x+y+z)^36 (9,139 long integers, homogeneous); the block product p*(p+1)
# of 2 homogeneous variables and 2 angles (degree 6, doubles), the same in
# Fourier blocks, exp and rational powers of a 493-term Poisson series
# truncated in e, Kepler's equation to e^30 in doubles, and the exact exp of a
# Poisson series in 3 angles to e^20.
#
# Usage: sh bench/workers_bench.sh [driver] [runs] [cpus] [rows] [workers ...]
#   driver   build-bench/workers_driver (the default)
#   runs     pairs of runs a row (default 20)
#   cpus     the processors both sides are pinned to (taskset -c; default 2-9,
#            "" for no pinning)
#   rows     the rows to run, comma-separated (default all)
#   workers  the counts beside 1 (default 8)
set -e
zelk=${1:-build-bench/workers_driver}
runs=${2:-20}
cpus=${3-2-9}
rows=${4:-}
[ $# -ge 4 ] && shift 4 || shift $#
[ -x "$zelk" ] || { echo "no driver at $zelk"; exit 1; }
zelk=$(cd "$(dirname "$zelk")" && pwd)/$(basename "$zelk")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 - "$zelk" "$runs" "$dir" "$cpus" "$rows" "$@" <<'PY'
import hashlib, os, re, statistics, subprocess, sys
zelk, runs, d, cpus, only = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
ncpu = os.cpu_count()
workers = [int(w) for w in sys.argv[6:]] or [min(8, ncpu)]
poisson = "p = (1 + x + y + cos(t) + sin(u) + x*cos(t+u))^6$"
p12 = "(1 + x/3 + y/5 + z/2 + w/7)^12"
angles = "X = expi(u, 1, 0)$ Y = expi(v, 1, 0)$ "
blocks = "_mode = POLP$ _modenum = NUMRATMP$ inithomogene(2, 40)$ varhomogene(x, y)$ " + angles
# name, setup, work, check, repeats of the warm work
rows = [
    ("fateman10", "_modenum = NUMRATMP$ f = (1 + x + y + z + t)^10$ g = f + 1$", "r = f*g$", "size(r);", 20),
    ("var12", "_modenum = NUMRATMP$ a = %s$ b = a + 1$ T = ({x, 6}, {y, 6})$ usetronc(T)$" % p12, "r = a*b$",
     "size(r); r;", 5),
    ("total12", "_modenum = NUMRATMP$ a = %s$ b = a + 1$ T = ({(x, y, z, w), 12})$ usetronc(T)$" % p12, "r = a*b$",
     "size(r); r;", 5),
    ("poisson2926", "_modenum = NUMRATMP$ " + angles + "f = (1 + x + y + X + 1/X + Y + 1/Y)^10$ g = f + 1$",
     "r = f*g$", "size(r); r;", 10),
    ("blk2926", blocks + "p = (1+x+y+X+1/X+Y+1/Y)^10$ homogene(p)$", "r = p*p$", "size(r); invhomogene(r);", 10),
    ("blkq10", blocks + "p = (1+x/3+y/5+(X+1/X)/2+(Y+1/Y)/7)^10$ homogene(p)$ q = p + 1$", "r = p*q$",
     "size(r);", 5),
    ("dense36", "_mode = POLP$ _modenum = NUMRATMP$ inithomogene(3, 80)$ varhomogene(x, y, z)$ "
     "a = (1 + x + y + z)^36$ homogene(a)$", "r = a*a$", "size(r); invhomogene(r)$ r;", 5),
    ("blocks_k6", "_mode = POLP$ _modenum = NUMDBL$ inithomogene(2, 14)$ varhomogene(x, y)$ " + poisson +
     " homogene(p)$", "q = p*(p+1)$", "size(q); invhomogene(q)$ q;", 1),
    ("blocks_k8", "_mode = POLP$ _modenum = NUMDBL$ inithomogene(2, 24)$ varhomogene(x, y)$ "
     "p = (1 + x + y + cos(t) + sin(u) + x*cos(t+u) + y*sin(t-u))^8$ homogene(p)$", "q = p*p$", "size(q);", 1),
    ("fourier_k6", "_modenum = NUMDBL$ " + poisson + " initcf((_EXt1, -12, 12), (_EXu1, -12, 12))$ f = convcf(p)$",
     "g = f*(f+1)$", "size(g); invcf(g);", 1),
    ("exp_pow493", "_modenum = NUMDBL$ T = ({e, 10})$ usetronc(T)$ "
     "q = e*cos(a) + e*sin(b)/2 + e^2*cos(a - b)/3 + e^2*cos(c)/5 + e^3*sin(a + c)/7$ p = (1 + q)^4 - 1$",
     "r = exp(p)$ s = (1 + p)^(1/2)$ w = (1 + p)^(-3/2)$", "r; s; w;", 1),
    ("kepler30", "_modenum = NUMDBL$ T = ({e, 30})$ usetronc(T)$ z = cos(M) + i*sin(M)$ zb = cos(M) - i*sin(M)$",
     "E = M$ for k = 1 to 30 { d = E - M$ E = M + e*(z*exp(i*d) - zb*exp(-i*d))*(-i/2)$ }$", "E;", 1),
    ("exp3a_e20", "_modenum = NUMRATMP$ T = ({e, 20})$ usetronc(T)$ "
     "p = e*cos(a) + e*cos(b)/2 + e*cos(c)/3 + e^2*cos(a - b + c)/5$", "r = exp(p)$", "size(r); r;", 1),
]
if only:
    rows = [r for r in rows if r[0] in only.split(",")]
def run(name, setup, work, check, reps, w):
    cmd = (["taskset", "-c", cpus] if cpus else []) + [zelk, "_cpu = %d$ _info off$ %s" % (w, setup), work, check,
                                                      str(reps)]
    p = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=d,
                         env=dict(os.environ, LANG="en"))
    out = p.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(p.pid, 0)
    m = re.search(r"cold ([0-9.e-]+)\nwarm ([0-9.e-]+)\n@check", out)
    if status != 0 or not m:
        return None
    digest = hashlib.sha1(out.split("@check", 1)[1].encode()).hexdigest()
    return {"cold": float(m.group(1)), "warm": float(m.group(2)), "peak": usage.ru_maxrss / 1024.0, "check": digest}
def spread(v):
    v = sorted(v)
    return "%.3f [%.3f %.3f] %d/%d" % (statistics.median(v), v[0], v[-1], sum(x > 1 for x in v), len(v))
print("# load: %.2f %.2f %.2f on %d cores, pinned to %s; %d pairs of runs per row; times in ms (the driver's clock)"
      % (*os.getloadavg(), ncpu, cpus or "nothing", runs))
print("%-11s %3s %5s | %8s %8s %-26s | %8s %8s %-26s | %6s %6s | %s" % (
    "row", "w", "load", "cold 1", "cold w", "w/1 (W>1)", "warm 1", "warm w", "w/1 (W>1)", "peak1", "peakw", "check"))
failed = False
for name, setup, work, check, reps in rows:
    for w in workers:
        load = os.getloadavg()[0]
        ones, many = [], []
        for i in range(runs):
            if i % 2 == 0:
                ones.append(run(name, setup, work, check, reps, 1))
                many.append(run(name, setup, work, check, reps, w))
            else:
                many.append(run(name, setup, work, check, reps, w))
                ones.append(run(name, setup, work, check, reps, 1))
        if None in ones or None in many:
            print("%-11s %3d  a run failed" % (name, w))
            failed = True
            continue
        same = all(r["check"] == ones[0]["check"] for r in ones + many)
        failed = failed or not same
        med = lambda rs, k: 1e3 * statistics.median([r[k] for r in rs])
        print("%-11s %3d %5.1f | %8.2f %8.2f %-26s | %8.3f %8.3f %-26s | %6.1f %6.1f | %s" % (
            name, w, load, med(ones, "cold"), med(many, "cold"),
            spread([m["cold"] / o["cold"] for o, m in zip(ones, many) if o["cold"] > 0]),
            med(ones, "warm"), med(many, "warm"),
            spread([m["warm"] / o["warm"] for o, m in zip(ones, many) if o["warm"] > 0]),
            statistics.median([r["peak"] for r in ones]), statistics.median([r["peak"] for r in many]),
            "ok" if same else "DIFFERENT"))
        sys.stdout.flush()
print("# load at end: %.2f %.2f %.2f" % os.getloadavg())
sys.exit(1 if failed else 0)
PY
