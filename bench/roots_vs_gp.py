#!/usr/bin/python3
"""All complex roots of a random polynomial of degree 1000 beside PARI/GP:
zelk's roots_numeric(p, COMPLEX, 0, Z, E, F) in NUMDBL on one worker and on
all of them (_cpu), and gp's polroots(p) at 16 digits (\\p 16, the nearest to
double precision).

Usage: python3 bench/roots_vs_gp.py ZELK [PAIRS] [GP_RUNS] [DEGREE] [SEED]

The polynomial has integer coefficients drawn in [-1000, 1000] (a non-zero
leading one). Each run is a whole process: reading the polynomial and
finding its roots, start-up and freeing included; zelk also times the call
inside the process with its own clock, first and repeated. The two zelk
sides run in turn, pair by pair (PAIRS pairs, default 5): their rows give the
median process time, the median first and repeated calls, and the median of
the paired ratios to the one-worker side with the smallest and largest. gp
takes minutes at degree 1000 (its time grows as the cube of the degree), so
it runs GP_RUNS times (default 1) after the zelk pairs, and the ratios to gp
are of medians, not pairs. Peak resident memory of each side. The values are
checked: every root of gp must lie within the inclusion radius of a distinct
root of zelk (one worker and all), error flags 0.
"""
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ZELK = """_info off$ _modenum = NUMDBL$ _cpu = {cpu}$
p = {poly}$
time_s$ n = roots_numeric(p, COMPLEX, 0, Z, E, F)$ time_t(c1, w1)$
time_s$ n = roots_numeric(p, COMPLEX, 0, Z, E, F)$ time_t(c2, w2)$
msg("TIMES %.6f %.6f\\n", w1, w2);
{check}
"""
CHECK_ZELK = 'for j = 1 to n { msg("ROOT %.17g %.17g %.17g %d\\n", real(Z[j]), imag(Z[j]), E[j], F[j]); };'
GP = """\\p 16
p = {poly};
t = getwalltime(); r = polroots(p); t1 = getwalltime() - t;
printf("TIMES %.6f %.6f\\n", t1 / 1000., t1 / 1000.);
for (k = 1, #r, printf("ROOT %.30g %.30g\\n", real(r[k]), imag(r[k])));
"""


def polynomial(degree, seed):
    g = random.Random(seed)
    c = [g.randint(-1000, 1000) for _ in range(degree)] + [g.choice([-1, 1]) * g.randint(1, 1000)]
    return " + ".join(f"({a})*x^{k}" for k, a in enumerate(c) if a)


def run(cmd, cwd, env):
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True)
    out = p.stdout.read()
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - t0
    times = [l.split() for l in out.splitlines() if l.startswith("TIMES")]
    if status or not times:
        sys.exit(f"{' '.join(cmd)} failed: {out[-2000:]}")
    return wall, float(times[-1][1]), float(times[-1][2]), usage.ru_maxrss / 1024, out


def roots(out):
    return [[float(v) for v in l.split()[1:]] for l in out.splitlines() if l.startswith("ROOT")]


def check(zelk_out, gp_out, degree):
    """Every gp root within the radius of a distinct zelk root (augmenting
    paths, as discs of a cluster may share roots); the worst distance."""
    z, r = roots(zelk_out), roots(gp_out)
    if len(z) != degree or len(r) != degree:
        return f"COUNTS {len(z)} {len(r)}"
    if any(int(f[3]) != 0 for f in z):
        return "ERROR FLAGS SET"
    near = [[j for j, (a, b, e, _) in enumerate(z) if abs(complex(a, b) - complex(*g)) <= e] for g in r]
    owner = [-1] * degree

    def augment(k, seen):
        for j in near[k]:
            if not seen[j]:
                seen[j] = True
                if owner[j] < 0 or augment(owner[j], seen):
                    owner[j] = k
                    return True
        return False

    sys.setrecursionlimit(10 * degree + 100)
    for k in range(degree):
        if not augment(k, [False] * degree):
            return f"ROOT {r[k]} IN NO RADIUS"
    worst = max(abs(complex(z[j][0], z[j][1]) - complex(*r[owner[j]])) for j in range(degree))
    return f"equal (largest distance {worst:.1e}, largest radius {max(f[2] for f in z):.1e})"


def row(name, runs, ratio):
    med = [statistics.median(x[i] for x in runs) for i in range(3)]
    print(f"{name:>8} {med[0]:9.3f} {med[1]:8.3f} {med[2]:8.3f} {ratio:>20} {max(x[3] for x in runs):6.0f}",
          flush=True)


def main():
    zelk = os.path.abspath(sys.argv[1])
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    gp_runs = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    degree = int(sys.argv[4]) if len(sys.argv) > 4 else 1000
    seed = int(sys.argv[5]) if len(sys.argv) > 5 else 20261230
    if not shutil.which("gp"):
        sys.exit("gp not found (apt-get install pari-gp)")
    d = tempfile.mkdtemp()
    env = {"LANG": "en", "HOME": d, "PATH": os.environ["PATH"], "ZELKDIR": os.path.dirname(zelk)}
    poly = polynomial(degree, seed)
    cores = len(os.sched_getaffinity(0))
    sides = ("zelk1", f"zelk{cores}")
    scripts = {}
    for name, cpu in ((sides[0], 1), (sides[1], cores)):
        for checked in (False, True):
            scripts[(name, checked)] = os.path.join(d, f"{name}_{int(checked)}.t")
            with open(scripts[(name, checked)], "w") as f:
                f.write(ZELK.format(poly=poly, cpu=cpu, check=CHECK_ZELK if checked else ""))
    scripts["gp"] = os.path.join(d, "gp.gp")
    with open(scripts["gp"], "w") as f:
        f.write(GP.format(poly=poly))
    gp = ["gp", "-q", "-f", "-s", "1G", scripts["gp"]]
    print(f"degree {degree}, seed {seed}; load {' '.join(f'{x:.1f}' for x in os.getloadavg())} (1, 5, 15 min), "
          f"{cores} cores; {pairs} pairs, {gp_runs} gp runs; times in s, memory in MiB", flush=True)
    checked = {n: run([zelk, scripts[(n, True)]], d, env)[4] for n in sides}
    runs = {n: [] for n in sides}
    ratios = []
    for p in range(pairs):
        order = sides if p % 2 == 0 else sides[::-1]
        r = {s: run([zelk, scripts[(s, False)]], d, env) for s in order}
        for s in order:
            runs[s].append(r[s])
        ratios.append(r[sides[1]][0] / r[sides[0]][0])
    print(f"load after zelk {' '.join(f'{x:.1f}' for x in os.getloadavg())}", flush=True)
    runs["gp"] = [run(gp, d, env) for _ in range(gp_runs)]
    for n in sides:
        print(f"check {n}: {check(checked[n], runs['gp'][0][4], degree)}")
    gp_med = statistics.median(x[0] for x in runs["gp"])
    print(f"{'side':>8} {'process s':>9} {'first s':>8} {'repeat s':>8} {'ratio':>20} {'MiB':>6}")
    row(sides[0], runs[sides[0]], f"{statistics.median(x[0] for x in runs[sides[0]]) / gp_med:.4f} to gp")
    row(sides[1], runs[sides[1]], f"{statistics.median(ratios):.2f} [{min(ratios):.2f}-{max(ratios):.2f}] to 1")
    print(f"{'':>8} {'':>9} {'':>8} {'':>8} {statistics.median(x[0] for x in runs[sides[1]]) / gp_med:>13.4f} to gp")
    row("gp", runs["gp"], "")
    print(f"load after {' '.join(f'{x:.1f}' for x in os.getloadavg())}")
    shutil.rmtree(d)


if __name__ == "__main__":
    main()
