#!/bin/sh
# The series engine on one worker and on many, as a user types the work: each
# row is a script run by the console with "_cpu = 1" and with "_cpu = W", the
# two in turn so that both see the same load. The work is timed by the
# console's own clock (time_s / time_t around it), first run ("cold") and a
# repeat ("warm"); the ratio W workers over 1 worker is taken pair by pair:
# median [least greatest]. "cpu" is user plus system time of the work, "peak"
# the process's peak resident size. What each run prints of its results must
# be what the one-worker run printed ("check").
#
# Rows: the block product p*(p+1) of 2 homogeneous variables and 2 angles
# (degree 6), a larger block product p*p (degree 8), the same p*(p+1) in
# Fourier blocks over the angles, exp and rational powers of a 493-term
# Poisson series truncated in e, Kepler's equation to e^30 in doubles, and
# the exact exp of a Poisson series in 3 angles to e^20.
#
# Usage: sh bench/workers_bench.sh [zelk binary] [runs] [workers ...]
#   (defaults: build-bench/zelk, 5 runs, 8 and all processors)
set -e
zelk=${1:-build-bench/zelk}
runs=${2:-5}
[ $# -ge 2 ] && shift 2 || shift $#
[ -x "$zelk" ] || { echo "no zelk binary at $zelk"; exit 1; }
zelk=$(cd "$(dirname "$zelk")" && pwd)/$(basename "$zelk")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 - "$zelk" "$runs" "$dir" "$@" <<'PY'
import hashlib, os, re, statistics, subprocess, sys
zelk, runs, d = sys.argv[1], int(sys.argv[2]), sys.argv[3]
ncpu = os.cpu_count()
workers = [int(w) for w in sys.argv[4:]] or sorted({min(8, ncpu), ncpu})
poisson = "p = (1 + x + y + cos(t) + sin(u) + x*cos(t+u))^6$"
rows = [
    ("blocks_k6", "_mode = POLP$ _modenum = NUMDBL$ inithomogene(2, 14)$ varhomogene(x, y)$ " + poisson +
     " homogene(p)$", "q = p*(p+1)$", "size(q); invhomogene(q)$ q;"),
    ("blocks_k8", "_mode = POLP$ _modenum = NUMDBL$ inithomogene(2, 24)$ varhomogene(x, y)$ "
     "p = (1 + x + y + cos(t) + sin(u) + x*cos(t+u) + y*sin(t-u))^8$ homogene(p)$", "q = p*p$", "size(q);"),
    ("fourier_k6", "_modenum = NUMDBL$ " + poisson + " initcf((_EXt1, -12, 12), (_EXu1, -12, 12))$ f = convcf(p)$",
     "g = f*(f+1)$", "size(g); invcf(g);"),
    ("exp_pow493", "_modenum = NUMDBL$ T = ({e, 10})$ usetronc(T)$ "
     "q = e*cos(a) + e*sin(b)/2 + e^2*cos(a - b)/3 + e^2*cos(c)/5 + e^3*sin(a + c)/7$ p = (1 + q)^4 - 1$",
     "r = exp(p)$ s = (1 + p)^(1/2)$ w = (1 + p)^(-3/2)$", "r; s; w;"),
    ("kepler30", "_modenum = NUMDBL$ T = ({e, 30})$ usetronc(T)$ z = cos(M) + i*sin(M)$ zb = cos(M) - i*sin(M)$",
     "E = M$ for k = 1 to 30 { d = E - M$ E = M + e*(z*exp(i*d) - zb*exp(-i*d))*(-i/2)$ }$", "E;"),
    ("exp3a_e20", "_modenum = NUMRATMP$ T = ({e, 20})$ usetronc(T)$ "
     "p = e*cos(a) + e*cos(b)/2 + e*cos(c)/3 + e^2*cos(a - b + c)/5$", "r = exp(p)$", "size(r); r;"),
]
clock = re.compile(r"user time: *([0-9:.]+)s.*real time: *([0-9:.]+)s.*system time: *([0-9:.]+)s")
def secs(t):
    v = 0.0
    for part in t.split(":"):
        v = 60 * v + float(part)
    return v
def run(name, setup, work, check, w):
    text = "_cpu = %d$ _info off$ %s\ntime_s;\n%s\ntime_t;\ntime_s;\n%s\ntime_t;\n\"@check\";\n%s\n" % (
        w, setup, work, work, check)
    path = os.path.join(d, "%s_%d.t" % (name, w))
    with open(path, "w") as f:
        f.write(text)
    p = subprocess.Popen([zelk, path], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         cwd=d, env=dict(os.environ, LANG="en"))
    out = p.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(p.pid, 0)
    times = [(secs(u) + secs(s), secs(r)) for u, r, s in clock.findall(out)]
    if status != 0 or len(times) < 2 or "@check" not in out:
        return None
    digest = hashlib.sha1(out.split("@check", 1)[1].encode()).hexdigest()
    return {"cold": times[0][1], "warm": times[1][1], "cpu": times[1][0], "peak": usage.ru_maxrss / 1024.0,
            "check": digest}
def spread(v):
    v = sorted(v)
    return "%.2f [%.2f %.2f]" % (statistics.median(v), v[0], v[-1])
print("# load: %.2f %.2f %.2f on %d cores; %d pairs of runs per row; times in ms (the console's clock)"
      % (*os.getloadavg(), ncpu, runs))
print("%-11s %3s %5s | %9s %9s %-19s | %9s %9s %-19s | %8s %8s | %6s %6s | %s" % (
    "row", "w", "load", "cold 1", "cold w", "w/1", "warm 1", "warm w", "w/1", "cpu 1", "cpu w", "peak1", "peakw",
    "check"))
failed = False
for name, setup, work, check in rows:
    for w in workers:
        load = os.getloadavg()[0]
        ones, many = [], []
        for _ in range(runs):
            ones.append(run(name, setup, work, check, 1))
            many.append(run(name, setup, work, check, w))
        if None in ones or None in many:
            print("%-11s %3d  a run failed" % (name, w))
            failed = True
            continue
        same = all(r["check"] == ones[0]["check"] for r in ones + many)
        failed = failed or not same
        med = lambda rs, k: 1e3 * statistics.median([r[k] for r in rs])
        print("%-11s %3d %5.1f | %9.1f %9.1f %-19s | %9.1f %9.1f %-19s | %8.1f %8.1f | %6.1f %6.1f | %s" % (
            name, w, load, med(ones, "cold"), med(many, "cold"),
            spread([m["cold"] / o["cold"] for o, m in zip(ones, many) if o["cold"] > 0]),
            med(ones, "warm"), med(many, "warm"),
            spread([m["warm"] / o["warm"] for o, m in zip(ones, many) if o["warm"] > 0]),
            med(ones, "cpu"), med(many, "cpu"), statistics.median([r["peak"] for r in ones]),
            statistics.median([r["peak"] for r in many]), "ok" if same else "DIFFERENT"))
        sys.stdout.flush()
print("# load at end: %.2f %.2f %.2f" % os.getloadavg())
sys.exit(1 if failed else 0)
PY
