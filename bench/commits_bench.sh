#!/bin/sh
# The rows that lead, a named earlier commit beside the current tree, so that a
# slowdown shows before it lands. The earlier commit is checked out in a
# temporary folder (git worktree) and both consoles are built there and here
# in the optimised build (no sanitizers, no tests); then every row runs as a
# script of the console, the two consoles in turn (which goes first
# alternating from pair to pair, so that the second does not always start in
# the first one's wake) and pinned to the same processors, so that both see
# the same load. Each run times the work by the console's own clock (time_s,
# then time_t storing the real time in seconds, to the microsecond): "cold"
# the first time in a fresh process, "warm" the mean of the repeats after it
# (a few rows repeat their work), each assignment freeing the value it
# replaces. The ratio new/old is taken pair by pair: median [least greatest],
# and how many pairs of all were slower on the new console. "check" says whether what both print of their
# results (outside the timing) is the same, "peak" each side's peak resident
# size (MiB, median).
#
# Rows: fateman20 and fateman30 (f*(f+1), f = (1+x+y+z+t)^N, integers),
# sparse12 (f*g, f = (1+x+y+2z^2+3t^3+5u^5)^12, g = (1+u+t+2z^2+3y^3+5x^5)^12;
# the warm figure is the one that leads), the Poisson products f*(f+1),
# f = (1+x+y+X+1/X+Y+1/Y)^N with X, Y the exponentials of two angles, from
# 2,926 and 15,657 terms (N = 10, 16), the gcd of f*(f+1) and f*(f+2),
# f = (1+x+y+z+t)^10, and sin and exp of 10^7 doubles.
#
# Usage: sh bench/commits_bench.sh COMMIT [runs] [workers] [cpus] [rows]
#   COMMIT   the earlier commit (a name git knows: 3532b038^, main, ...)
#   runs     pairs of runs per row (default 5)
#   workers  the _cpu values to run each row with (default "1 8")
#   cpus     the processors both consoles are pinned to (taskset -c; default
#            2-9, "" for no pinning)
#   rows     the rows to run, comma-separated (default all)
# ZELK_NEW=path uses that console as the current one instead of building it;
# ZELK_OLD=path likewise for the earlier one (then COMMIT only names it).
set -e
commit=${1:?usage: sh bench/commits_bench.sh COMMIT [runs] [workers] [cpus] [rows]}
runs=${2:-5}
workers=${3:-1 8}
cpus=${4-2-9}
rows=${5:-}
root=$(git rev-parse --show-toplevel)
tmp=$(mktemp -d)
cleanup() {
  if [ -d "$tmp/src" ]; then git -C "$root" worktree remove --force "$tmp/src" || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT INT TERM
build() {  # source folder, build folder
  cmake -S "$1" -B "$2" -G Ninja -DZELK_SANITIZE=OFF -DZELK_TESTS=OFF >"$2.log" 2>&1 &&
    nice cmake --build "$2" -j8 --target zelk >>"$2.log" 2>&1 || { echo "build of $1 failed: $2.log"; tail -20 "$2.log"; exit 1; }
}
old=${ZELK_OLD:-}
if [ -z "$old" ]; then
  git -C "$root" rev-parse --verify -q "$commit^{commit}" >/dev/null || { echo "no commit $commit"; exit 1; }
  git -C "$root" worktree add --detach -q "$tmp/src" "$commit"
  echo "# building $commit ($(git -C "$root" rev-parse --short "$commit")) in $tmp/src"
  mkdir -p "$tmp/build"
  build "$tmp/src" "$tmp/build"
  old=$tmp/build/zelk
fi
new=${ZELK_NEW:-}
if [ -z "$new" ]; then
  echo "# building the current tree ($(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet || echo ', with changes')) in $root/build-commits"
  mkdir -p "$root/build-commits"
  build "$root" "$root/build-commits"
  new=$root/build-commits/zelk
fi
python3 - "$old" "$new" "$runs" "$cpus" "$tmp" "$rows" $workers <<'PY'
import hashlib, os, re, statistics, subprocess, sys
old, new, runs, cpus, d, only = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5], sys.argv[6]
workers = [int(w) for w in sys.argv[7:]] or [1, 8]
fateman = "_modenum = NUMRATMP$ f = (1 + x + y + z + t)^%d$ g = f + 1$"
poisson = "_modenum = NUMRATMP$ X = expi(u, 1, 0)$ Y = expi(v, 1, 0)$ f = (1 + x + y + X + 1/X + Y + 1/Y)^%d$ g = f + 1$"
# name, setup, work, check, repeats of the warm work
rows = [
    ("fateman20", fateman % 20, "r = f*g$", "size(r);", 1),
    ("fateman30", fateman % 30, "r = f*g$", "size(r);", 1),
    ("sparse12", "_modenum = NUMRATMP$ f = (1 + x + y + 2*z^2 + 3*t^3 + 5*u^5)^12$ "
     "g = (1 + u + t + 2*z^2 + 3*y^3 + 5*x^5)^12$", "r = f*g$", "size(r);", 1),
    ("poisson2926", poisson % 10, "r = f*g$", "size(r); r;", 20),
    ("poisson15657", poisson % 16, "r = f*g$", "size(r);", 1),
    ("gcd_f10", "_modenum = NUMRATMP$ f = (1 + x + y + z + t)^10$ a = f*(f + 1)$ b = f*(f + 2)$", "h = gcd(a, b)$",
     "size(h); h - f;", 10),
    ("sin_exp1e7", "v = vnumR(-10, 10, 2e-6)$", "w = sin(v)$ e = exp(v/10)$",
     "w[1]; w[5000001]; e[10000000];", 5),
]
if only:
    rows = [r for r in rows if r[0] in only.split(",")]
clock = re.compile(r"\"@clock\"\s*\n\s*c_ = *([0-9.eE+-]+)\s*\n\s*w_ = *([0-9.eE+-]+)")
def run(zelk, name, setup, work, check, reps, w):
    text = ("_cpu = %d$ _info off$ %s\ntime_s$\n%s\ntime_t(u_, c_)$\ntime_s$\nfor rep_ = 1 to %d { %s }$\n"
            "time_t(u_, w_)$\n\"@clock\"; c_; w_;\n\"@check\";\n%s\n") % (w, setup, work, reps, work, check)
    path = os.path.join(d, "%s_%d.t" % (name, w))
    with open(path, "w") as f:
        f.write(text)
    cmd = ([ "taskset", "-c", cpus] if cpus else []) + [zelk, path]
    p = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=d,
                         env=dict(os.environ, LANG="en"))
    out = p.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(p.pid, 0)
    m = clock.search(out)
    times = [float(m.group(1)), float(m.group(2))] if m else []
    if status != 0 or len(times) < 2 or "@check" not in out:
        return None
    digest = hashlib.sha1(out.split("@check", 1)[1].encode()).hexdigest()
    return {"cold": times[0], "warm": times[1] / reps, "peak": usage.ru_maxrss / 1024.0, "check": digest}
def spread(v):
    v = sorted(v)
    return "%.3f [%.3f %.3f] %d/%d" % (statistics.median(v), v[0], v[-1], sum(x > 1 for x in v), len(v))
print("# old %s\n# new %s\n# load %.2f %.2f %.2f on %d cores, pinned to %s; %d pairs of runs a row; ms"
      % (old, new, *os.getloadavg(), os.cpu_count(), cpus or "nothing", runs))
print("%-13s %2s %5s | %9s %9s %-27s | %9s %9s %-27s | %7s %7s | %s" % (
    "row", "w", "load", "cold old", "cold new", "new/old (new>old)", "warm old", "warm new", "new/old (new>old)",
    "peak o", "peak n", "check"))
failed = False
for name, setup, work, check, reps in rows:
    for w in workers:
        load = os.getloadavg()[0]
        a, b = [], []
        for i in range(runs):
            if i % 2 == 0:
                a.append(run(old, name, setup, work, check, reps, w))
                b.append(run(new, name, setup, work, check, reps, w))
            else:
                b.append(run(new, name, setup, work, check, reps, w))
                a.append(run(old, name, setup, work, check, reps, w))
        if None in a or None in b:
            print("%-13s %2d  a run failed" % (name, w))
            failed = True
            continue
        same = all(r["check"] == a[0]["check"] for r in a + b)
        failed = failed or not same
        med = lambda rs, k: 1e3 * statistics.median([r[k] for r in rs])
        ratio = lambda k: spread([y[k] / x[k] for x, y in zip(a, b) if x[k] > 0]) if any(x[k] > 0 for x in a) else "-"
        print("%-13s %2d %5.1f | %9.2f %9.2f %-27s | %9.2f %9.2f %-27s | %7.1f %7.1f | %s" % (
            name, w, load, med(a, "cold"), med(b, "cold"), ratio("cold"), med(a, "warm"), med(b, "warm"),
            ratio("warm"), statistics.median([r["peak"] for r in a]), statistics.median([r["peak"] for r in b]),
            "same" if same else "DIFFERENT"))
        sys.stdout.flush()
print("# load at end %.2f %.2f %.2f" % os.getloadavg())
sys.exit(1 if failed else 0)
PY
