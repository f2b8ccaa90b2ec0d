#!/usr/bin/python3
"""Series files read beside PARI/GP: an exact series, by default
(1+x+y+z+t)^70 (1,150,626 terms, coefficients up to 162 bits), read back from
zelk's binary file (loadidentificateur) and formatted file
(loadidentificateurF), beside gp reading the same polynomial from its binary
file (read of a writebin file) and from its text file (read of a write file).

Usage: [GP_STACK=4G] python3 bench/serfile_vs_gp.py ZELK [PAIRS] [SERIES ...] [--binary] [--reads N]

A SERIES is an expression in x, y, z, t that both zelk and gp read, such as
"(x+1/3)^5000"; each is a table of its own. --binary leaves out the formatted
files (large series take long to write as text); --reads sets the reads a
process in the first table (6).

The files are made once. The first table times the read itself, in process:
each side reads its file READS times in one process, the value released
between reads and untimed; "cold" is the first read of a process, "warm" the
median of the others for zelk (its wall clock to the microsecond, time_s and
time_t) and their mean for gp (whose getwalltime counts milliseconds, as long
as a warm read of a small file takes: the reads after the first are timed
together), and the ratios zelk / gp are taken per pair of processes. In the second table each read is a whole process of each side (its
start-up, 0.01-0.03 s, included), the two sides in turn, pair by pair: the
load statement as a user runs it. A row gives the median time of each side,
the median ratio zelk / gp of the pairs with the smallest and largest, the
file's size and seconds per MB of each side, and each side's peak resident
memory. Before the timed runs both sides evaluate what they read at 1 for
every variable and print it, which must agree. zelk reads on one worker
(_cpu = 1), as gp does; pin the run (taskset -c N python3 ...) and both sides
share the cores.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DEFAULT_SERIES = "(1+x+y+z+t)^70"
MAKE_ZELK = """_modenum = NUMRATMP$
s = {series}$
saveidentificateur(s, "s");
{text}
"""
MAKE_GP = """p = {series};
writebin("p.bin", p);
{text}
"""
READ_ZELK = """_modenum = NUMRATMP$ _cpu = 1$
s = {load}("s")$
{check}
"""
CHECK_ZELK = "CHECK = {subst};"
READ_GP = """p = read("{file}");
{check}
"""
CHECK_GP = 'print("CHECK ", {subst});'
READS = 6


def substituted(name, variables):
    """name with every variable set to 1, in the syntax both sides share."""
    e = name
    for v in variables:
        e = f"subst({e}, {v}, 1)"
    return e


# each read timed by the console's microsecond clock (time_s, time_t), the
# release that follows it untimed
def timed_zelk(load, reads):
    return "_modenum = NUMRATMP$ _cpu = 1$ _info off$\n" + (
        f'time_s$ s = {load}("s")$ time_t(u_, w_)$ "@T"; w_; s = 0$\n' * reads)


# gp's clock counts milliseconds, as long as a warm read of a small file: the
# first read is timed alone, the others together, each given their mean
def timed_gp(gpfile, reads):
    return (f't0 = getwalltime(); p = read("{gpfile}"); t1 = getwalltime(); p = 0; print("T ", t1 - t0);\n'
            f'if({reads} > 1, t0 = getwalltime(); for(k = 2, {reads}, p = read("{gpfile}"); p = 0); '
            f'print("W ", (getwalltime() - t0) / ({reads} - 1.)));\n')


def read_times(side, out, reads):
    """The read times in ms of one process's output."""
    if side == "gp":
        cold = [float(l.split()[1]) for l in out.splitlines() if l.startswith("T ")]
        warm = [float(l.split()[1]) for l in out.splitlines() if l.startswith("W ")]
        return cold + warm * (reads - 1)
    return [float(t) * 1e3 for t in re.findall(r'"@T"\s*\n\s*w_ = *([0-9.eE+-]+)', out)]


def ratio_text(a, b):
    r = [x / y for x, y in zip(a, b) if y > 0]
    return f"{statistics.median(r):6.2f} [{min(r):.2f}-{max(r):.2f}]" if r else "-"


def inprocess(zelk, gp, d, rows, pairs, reads):
    print(f"in process, {reads} reads a process: times in ms (wall), ratios zelk / gp per pair")
    print(f"{'file':>9} {'zelk cold':>9} {'gp cold':>7} {'ratio cold':>20} {'zelk warm':>9} {'gp warm':>7} "
          f"{'ratio warm':>20}")
    for kind, load, gpfile in rows:
        names = {}
        for side, text in (("zelk", timed_zelk(load, reads)), ("gp", timed_gp(gpfile, reads))):
            names[side] = os.path.join(d, f"timed_{kind}_{side}" + (".t" if side == "zelk" else ".gp"))
            with open(names[side], "w") as f:
                f.write(text)
        cold = {"zelk": [], "gp": []}
        warm = {"zelk": [], "gp": []}
        for p in range(pairs):
            for side in (("zelk", "gp") if p % 2 == 0 else ("gp", "zelk")):
                t = read_times(side, run(([zelk] if side == "zelk" else gp) + [names[side]], d)[2], reads)
                if len(t) != reads:
                    sys.exit(f"{side} gave {len(t)} read times instead of {reads}")
                cold[side].append(t[0])
                warm[side].append(statistics.median(t[1:]) if reads > 1 else t[0])
        print(f"{kind:>9} {statistics.median(cold['zelk']):9.2f} {statistics.median(cold['gp']):7.1f} "
              f"{ratio_text(cold['zelk'], cold['gp']):>20} {statistics.median(warm['zelk']):9.2f} "
              f"{statistics.median(warm['gp']):7.2f} {ratio_text(warm['zelk'], warm['gp']):>20}", flush=True)


def run(cmd, cwd):
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True)
    out = p.stdout.read()
    _, status, usage = os.wait4(p.pid, 0)
    if status:
        sys.exit(f"{cmd} failed: {out}")
    return time.perf_counter() - t0, usage.ru_maxrss / 1024, out


def checked_value(out):
    """The value a CHECK line prints (zelk: "CHECK = v", gp: "CHECK v"), its
    continuation lines joined."""
    lines = out.splitlines()
    for i, l in enumerate(lines):
        l = l.lstrip("> ").strip()
        if l.startswith("CHECK"):
            text = l[5:].strip().lstrip("=")
            for m in lines[i + 1:]:
                if not m.strip() or m.lstrip("> ").startswith(("CHECK", "user time")):
                    break
                text += m
            return "".join(text.replace("\\", "").split())
    return "none"


def one_series(zelk, gp, series, pairs, reads, text):
    variables = [v for v in "xyzt" if v in series]
    d = tempfile.mkdtemp()
    for name, body in (("make.t", MAKE_ZELK.format(series=series, text='saveidentificateurF(s, "s");' if text else "")),
                       ("make.gp", MAKE_GP.format(series=series, text='write("p.gp", p);' if text else ""))):
        with open(os.path.join(d, name), "w") as f:
            f.write(body)
    run([zelk, "make.t"], d)
    run(gp + ["make.gp"], d)
    rows = [("binary", "load_filename", "p.bin")] + ([("formatted", "loadf_filename", "p.gp")] if text else [])
    sizes = {"binary": os.path.getsize(os.path.join(d, "s.zlk")), "gp binary": os.path.getsize(os.path.join(d, "p.bin"))}
    print(f"\n{series}: zelk's file {sizes['binary'] / 1e6:.1f} MB, gp's {sizes['gp binary'] / 1e6:.1f} MB; "
          f"load {os.getloadavg()[0]:.1f} (1 min), {os.cpu_count()} cores, run on cores "
          f"{sorted(os.sched_getaffinity(0))}; {pairs} pairs", flush=True)
    inprocess(zelk, gp, d, rows, pairs, reads)
    print("whole processes: times in s, s/MB of each side's own file, memory in MiB")
    print(f"{'file':>9} {'zelk s':>7} {'gp s':>7} {'ratio zelk/gp':>20} {'zelk s/MB':>9} {'gp s/MB':>8} "
          f"{'zelk MiB':>8} {'gp MiB':>7} check")
    for kind, load, gpfile in rows:
        scripts = {}
        for side, body in (("zelk", READ_ZELK.format(load=load, check="{check}")),
                           ("gp", READ_GP.format(file=gpfile, check="{check}"))):
            for checked in (False, True):
                name = os.path.join(d, f"{kind}_{side}_{int(checked)}" + (".t" if side == "zelk" else ".gp"))
                check = (CHECK_ZELK.format(subst=substituted("s", variables)) if side == "zelk" else
                         CHECK_GP.format(subst=substituted("p", variables)))
                with open(name, "w") as f:
                    f.write(body.format(check=check if checked else ""))
                scripts[(side, checked)] = name
        values = [checked_value(run(([zelk] if side == "zelk" else gp) + [scripts[(side, True)]], d)[2])
                  for side in ("zelk", "gp")]
        same = values[0] == values[1] != "none"
        zt, gt, zm, gm = [], [], 0, 0
        for p in range(pairs):
            order = ("zelk", "gp") if p % 2 == 0 else ("gp", "zelk")
            r = {s: run(([zelk] if s == "zelk" else gp) + [scripts[(s, False)]], d) for s in order}
            zt.append(r["zelk"][0])
            gt.append(r["gp"][0])
            zm, gm = max(zm, r["zelk"][1]), max(gm, r["gp"][1])
        zsize = os.path.getsize(os.path.join(d, "s.zlk" if kind == "binary" else "s.zlF")) / 1e6
        gsize = os.path.getsize(os.path.join(d, gpfile)) / 1e6
        print(f"{kind:>9} {statistics.median(zt):7.3f} {statistics.median(gt):7.3f} {ratio_text(zt, gt):>20} "
              f"{statistics.median(zt) / zsize:9.4f} {statistics.median(gt) / gsize:8.4f} {zm:8.0f} {gm:7.0f} "
              f"{'equal' if same else 'VALUES DIFFER ' + ' '.join(v[:60] for v in values)}", flush=True)
    shutil.rmtree(d)


def main():
    args = sys.argv[1:]
    text = "--binary" not in args
    args = [a for a in args if a != "--binary"]
    reads = READS
    if "--reads" in args:
        k = args.index("--reads")
        reads = int(args[k + 1])
        del args[k:k + 2]
    if not args:
        sys.exit(__doc__)
    zelk = os.path.abspath(args[0])
    pairs = int(args[1]) if len(args) > 1 else 5
    series = args[2:] or [DEFAULT_SERIES]
    if not shutil.which("gp"):
        sys.exit("gp not found (apt-get install pari-gp)")
    gp = ["gp", "-q", "-s", os.environ.get("GP_STACK", "2G")]
    for e in series:
        one_series(zelk, gp, e, pairs, reads, text)


if __name__ == "__main__":
    main()
