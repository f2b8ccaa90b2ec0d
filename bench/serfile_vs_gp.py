#!/usr/bin/python3
"""Series files read beside PARI/GP: the exact series (1+x+y+z+t)^70
(1,150,626 terms, coefficients up to 162 bits) read back from zelk's binary
file (loadidentificateur) and formatted file (loadidentificateurF), beside
gp reading the same polynomial from its binary file (read of a writebin
file) and from its text file (read of a write file).

Usage: python3 bench/serfile_vs_gp.py ZELK [PAIRS]

The files are made once. The first table times the read itself, in process:
each side reads its file READS times in one process, the value released
between reads and untimed (zelk's `_time` and gp's getwalltime, both wall
clock to the millisecond); "cold" is the first read of a process, "warm" the
median of the others, and the ratios zelk / gp are taken per pair of
processes. In the second table each read is a whole process of each side (its
start-up, 0.01-0.03 s, included), the two sides in turn, pair by pair. A row
gives the median time of each side, the median ratio zelk / gp of the pairs
with the smallest and largest, and each side's peak resident memory. Before
the timed runs both sides evaluate what they read at x = y = z = t = 1, which
must be 5^70 on each. zelk reads on one worker (_cpu = 1), as gp does; pin
the run (taskset -c N python3 ...) and both sides share the cores.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MAKE_ZELK = """_modenum = NUMRATMP$
s = (1+x+y+z+t)^70$
saveidentificateur(s, "s");
saveidentificateurF(s, "s");
"""
MAKE_GP = """p = (1+x+y+z+t)^70;
writebin("p.bin", p);
write("p.gp", p);
"""
READ_ZELK = """_modenum = NUMRATMP$ _cpu = 1$
s = {load}("s")$
{check}
"""
CHECK_ZELK = "CHECK = subst(subst(subst(subst(s, x, 1), y, 1), z, 1), t, 1);"
READ_GP = """p = read("{file}");
{check}
"""
CHECK_GP = 'print("CHECK ", subst(subst(subst(subst(p, x, 1), y, 1), z, 1), t, 1));'
READS = 6
# statement by statement times: that of "_time on" itself, then of each read
# and of the release that follows it
TIMED_ZELK = "_modenum = NUMRATMP$ _cpu = 1$\n_time on$\n" + 's = {load}("s")$\ns = 0$\n' * READS + "_time off$\n"
TIMED_GP = ('for(k = 1, %d, t0 = getwalltime(); p = read("{file}"); t1 = getwalltime(); p = 0; '
            'print("T ", t1 - t0));\n' % READS)


def read_times(side, out):
    """The read times in ms of one process's output."""
    if side == "gp":
        return [float(l.split()[1]) for l in out.splitlines() if l.startswith("T ")]
    real = [float(l.split("real time:")[1].split("s")[0]) * 1e3 for l in out.splitlines() if "real time:" in l]
    return real[1::2][:READS]


def inprocess(zelk, gp, d, rows, pairs):
    print(f"in process, {READS} reads a process: times in ms (wall), ratios zelk / gp per pair")
    print(f"{'file':>9} {'zelk cold':>9} {'gp cold':>7} {'ratio cold':>20} {'zelk warm':>9} {'gp warm':>7} "
          f"{'ratio warm':>20}")
    for kind, load, gpfile in rows:
        names = {}
        for side, text in (("zelk", TIMED_ZELK.format(load=load)), ("gp", TIMED_GP.replace("{file}", gpfile))):
            names[side] = os.path.join(d, f"timed_{kind}_{side}" + (".t" if side == "zelk" else ".gp"))
            with open(names[side], "w") as f:
                f.write(text)
        cold = {"zelk": [], "gp": []}
        warm = {"zelk": [], "gp": []}
        for p in range(pairs):
            for side in (("zelk", "gp") if p % 2 == 0 else ("gp", "zelk")):
                t = read_times(side, run(([zelk] if side == "zelk" else gp) + [names[side]], d)[2])
                if len(t) != READS:
                    sys.exit(f"{side} gave {len(t)} read times instead of {READS}")
                cold[side].append(t[0])
                warm[side].append(statistics.median(t[1:]))

        def ratio(v):
            r = [a / b for a, b in zip(v["zelk"], v["gp"]) if b > 0]
            return f"{statistics.median(r):6.2f} [{min(r):.2f}-{max(r):.2f}]" if r else "-"
        print(f"{kind:>9} {statistics.median(cold['zelk']):9.1f} {statistics.median(cold['gp']):7.1f} "
              f"{ratio(cold):>20} {statistics.median(warm['zelk']):9.1f} {statistics.median(warm['gp']):7.1f} "
              f"{ratio(warm):>20}", flush=True)


def run(cmd, cwd):
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True)
    out = p.stdout.read()
    _, status, usage = os.wait4(p.pid, 0)
    if status:
        sys.exit(f"{cmd} failed: {out}")
    return time.perf_counter() - t0, usage.ru_maxrss / 1024, out


def main():
    zelk = os.path.abspath(sys.argv[1])
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    if not shutil.which("gp"):
        sys.exit("gp not found (apt-get install pari-gp)")
    d = tempfile.mkdtemp()
    gp = ["gp", "-q", "-s", "2G"]
    for name, text in (("make.t", MAKE_ZELK), ("make.gp", MAKE_GP)):
        with open(os.path.join(d, name), "w") as f:
            f.write(text)
    run([zelk, "make.t"], d)
    run(gp + ["make.gp"], d)
    rows = [("binary", "load_filename", "p.bin"), ("formatted", "loadf_filename", "p.gp")]
    print(f"load {os.getloadavg()[0]:.1f} (1 min), {os.cpu_count()} cores, run on cores "
          f"{sorted(os.sched_getaffinity(0))}; {pairs} pairs")
    inprocess(zelk, gp, d, rows, pairs)
    print("whole processes: times in s, memory in MiB")
    print(f"{'file':>9} {'zelk s':>7} {'gp s':>7} {'ratio zelk/gp':>20} {'zelk MiB':>8} {'gp MiB':>7} check")
    for kind, load, gpfile in rows:
        scripts = {}
        for side, text in (("zelk", READ_ZELK.format(load=load, check="{check}")),
                           ("gp", READ_GP.format(file=gpfile, check="{check}"))):
            for checked in (False, True):
                name = os.path.join(d, f"{kind}_{side}_{int(checked)}" + (".t" if side == "zelk" else ".gp"))
                with open(name, "w") as f:
                    f.write(text.format(check=(CHECK_ZELK if side == "zelk" else CHECK_GP) if checked else ""))
                scripts[(side, checked)] = name
        values = []
        for side in ("zelk", "gp"):
            cmd = [zelk] if side == "zelk" else gp
            out = run(cmd + [scripts[(side, True)]], d)[2]
            values.append([l.split()[-1] for l in out.splitlines() if l.strip().startswith("CHECK")][-1])
        same = values[0] == values[1] == str(5 ** 70)
        zt, gt, ratios, zm, gm = [], [], [], 0, 0
        for p in range(pairs):
            order = ("zelk", "gp") if p % 2 == 0 else ("gp", "zelk")
            r = {s: run(([zelk] if s == "zelk" else gp) + [scripts[(s, False)]], d) for s in order}
            zt.append(r["zelk"][0])
            gt.append(r["gp"][0])
            ratios.append(r["zelk"][0] / r["gp"][0])
            zm, gm = max(zm, r["zelk"][1]), max(gm, r["gp"][1])
        print(f"{kind:>9} {statistics.median(zt):7.3f} {statistics.median(gt):7.3f} "
              f"{statistics.median(ratios):6.2f} [{min(ratios):.2f}-{max(ratios):.2f}] {zm:8.0f} {gm:7.0f} "
              f"{'equal' if same else 'VALUES DIFFER ' + ' '.join(values)}", flush=True)
    shutil.rmtree(d)


if __name__ == "__main__":
    main()
