#!/bin/sh
# Peak resident memory of sparse12's product as a user sees it: the console
# running f*g, f = (1+x+y+2z^2+3t^3+5u^5)^12, g = (1+u+t+2z^2+3y^3+5x^5)^12
# (integers, the exact mode) as a script, beside a small FLINT program doing
# the same with fmpz_mpoly (its powers, then the product). Each run is a fresh
# process, the two in turn so that each pair sees the same machine load, both
# pinned to the same processors; the peak is the process's own (time(1), %M).
# Both print the product's number of terms, which must agree. Prints for each
# worker count the median peak of each side and the ratio zelk/FLINT pair by
# pair: median [least greatest], and the bytes of zelk's result as stat counts
# them (its term nodes and number cells), the part of the peak that is the
# value itself rather than the work of making it.
#
# Usage: sh bench/peak_bench.sh [zelk binary] [runs] [workers] [cpus]
#   (defaults: build-run/zelk, 5 runs, "1 8", processors 2-9; "" for no
#   pinning). zelk takes the workers as _cpu, FLINT as its thread count.
set -e
zelk=${1:-build-run/zelk}
runs=${2:-5}
workers=${3:-1 8}
cpus=${4-2-9}
[ -x "$zelk" ] || { echo "no zelk binary at $zelk"; exit 1; }
zelk=$(cd "$(dirname "$zelk")" && pwd)/$(basename "$zelk")
[ -x /usr/bin/time ] || { echo "/usr/bin/time not found (apt-get install time)"; exit 1; }
[ -f /usr/include/flint/fmpz_mpoly.h ] || { echo "FLINT headers not found (apt-get install libflint-dev)"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/peer.c" <<'EOF'
#include <flint/fmpz_mpoly.h>
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char** argv) {
  flint_set_num_threads(argc > 1 ? atoi(argv[1]) : 1);
  const char* v[] = {"x", "y", "z", "t", "u"};
  fmpz_mpoly_ctx_t ctx;
  fmpz_mpoly_ctx_init(ctx, 5, ORD_LEX);
  fmpz_mpoly_t a, b, f, g, r;
  fmpz_mpoly_init(a, ctx);
  fmpz_mpoly_init(b, ctx);
  fmpz_mpoly_init(f, ctx);
  fmpz_mpoly_init(g, ctx);
  fmpz_mpoly_init(r, ctx);
  if (fmpz_mpoly_set_str_pretty(a, "1+x+y+2*z^2+3*t^3+5*u^5", v, ctx) ||
      fmpz_mpoly_set_str_pretty(b, "1+u+t+2*z^2+3*y^3+5*x^5", v, ctx))
    return 1;
  fmpz_mpoly_pow_ui(f, a, 12, ctx);
  fmpz_mpoly_pow_ui(g, b, 12, ctx);
  fmpz_mpoly_mul(r, f, g, ctx);
  printf("%ld\n", (long)fmpz_mpoly_length(r, ctx));
  return 0;
}
EOF
cc -O2 "$dir/peer.c" -o "$dir/peer" -lflint -lgmp || { echo "the FLINT program did not build"; exit 1; }
for w in $workers; do
  printf '_cpu = %s$\n_modenum = NUMRATMP$\nf = (1 + x + y + 2*z^2 + 3*t^3 + 5*u^5)^12$\ng = (1 + u + t + 2*z^2 + 3*y^3 + 5*x^5)^12$\nr = f*g$\nstat(r);\nsize(r);\nquit;\n' \
    "$w" >"$dir/w$w.t"
done
python3 - "$zelk" "$runs" "$dir" "$cpus" $workers <<'EOF'
import os, re, statistics, subprocess, sys
zelk, runs, d, cpus = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
pin = ["taskset", "-c", cpus] if cpus else []

def run(c):
    # the peak in MiB, the last number the program prints (its terms) and the
    # result's bytes that the console's stat reports (None for FLINT)
    p = subprocess.run(pin + ["/usr/bin/time", "-f", "@@ %M"] + c, cwd=d, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True)
    if p.returncode != 0:
        sys.exit("%s ended with status %d: %s" % (c[0], p.returncode, p.stderr[-400:]))
    terms = [w for w in p.stdout.split() if w.isdigit()]
    held = re.search(r"memory used: (\d+) bytes", p.stdout)
    return (int(p.stderr.rsplit("@@ ", 1)[1].split()[0]) / 1024.0, terms[-1] if terms else "?",
            int(held.group(1)) / 2.0**20 if held else None)

print("# load: %.2f %.2f %.2f on %d cores; %d pairs in turn; processors %s"
      % (*os.getloadavg(), os.cpu_count(), runs, cpus or "any"))
for w in sys.argv[5:]:
    z, f = [], []
    for i in range(runs):
        # which side goes first alternates, so that neither always starts in the other's wake
        order = [("z", [zelk, "w%s.t" % w]), ("f", [os.path.join(d, "peer"), w])]
        for k, c in (order if i % 2 == 0 else order[::-1]):
            (z if k == "z" else f).append(run(c))
    if {t for _, t, _ in z} != {t for _, t, _ in f}:
        sys.exit("the terms differ: zelk %s, FLINT %s" % (sorted({t for _, t, _ in z}), sorted({t for _, t, _ in f})))
    q = [a[0] / b[0] for a, b in zip(z, f)]
    held = [a[2] for a in z if a[2] is not None]  # (the stat line is in the messages' language)
    print("workers %-2s terms %s  zelk %6.1f MiB (result %s)  FLINT %6.1f MiB  zelk/FLINT %.2f [%.2f %.2f]"
          % (w, z[0][1], statistics.median(a[0] for a in z),
             "%.1f" % statistics.median(held) if len(held) == len(z) else "?",
             statistics.median(b[0] for b in f), statistics.median(q), min(q), max(q)))
print("# load at end: %.2f %.2f %.2f" % os.getloadavg())
EOF
