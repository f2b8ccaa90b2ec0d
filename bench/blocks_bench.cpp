// Block products beside the recursive product of the same series, as a user
// sees them: the statement "r = a*b" of the console, in the homogeneous
// blocks (homogene), the d'Alembert blocks (hdal) or the Fourier blocks
// (convcf), and in the dense recursive form (_mode = POLP) the blocks are
// made from. Cases:
//   h2, h3, h4   f*(f+1), f the sum of every monomial of degree at most 80, 24
//                and 14 in 2, 3 and 4 homogeneous variables, with coefficients
//                1..9: dense in the homogeneous variables
//   h2a2         p*p, p = (1+x+y+X+1/X+Y+1/Y)^9, x and y homogeneous, X and Y
//                the angles outside (exp(iu), exp(iv))
//   poisson16    the same with p^16 (15,657 terms); in doubles its sums pass
//                2^53 and the two forms round differently: checked exact only
//   sparse       p*p, p = (1+x^3*y+x*y^5+X+1/X)^7: blocks mostly zero
//   dal          f*(f+1), f = (1+z*zb+w*wb+z*wb+zb*w)^9 in d'Alembert blocks
//                (one class, every monomial of the degree present)
//   cf2          p*p, p = (1+x+y)^2*((1+X+1/X)*(1+Y+1/Y))^6 in Fourier blocks
//                over X, Y in [-6,6]^2: every element of the box is used
//   cf4          the same with (1+x+y)^4*(...)^10 over [-10,10]^2 (in doubles
//                its sums pass 2^53: checked exact only, as the rows below)
//   h2q, h3q     h2 and h3 of degrees 60 and 20 whose coefficients are
//                fractions c/d, d in {1, 2, 3, 4, 6, 12}: the rows of rational
//                coefficients (in doubles the same as h2, h3)
//   cf2q         cf2 with p = (1/3+x/5+y)^2*((1/2+X/3+1/X)*(1+Y/5+1/(7*Y)))^6
//   hq6, hq10,   p*(p+1), p = (1+x/3+y/5+(X+1/X)/2+(Y+1/Y)/7)^k for k = 6, 10
//   hq16         and 16, x and y homogeneous, X and Y the angles outside (the
//                integer row of the same kind is poisson16)
// The Fourier rows cfq6p, cfq10p, cfq6, cfq10, cfq16, cfz16 and cfz16p are
// described at fourier_cases below, the d'Alembert rows dalq and dal12 at
// dalembert_cases.
//   h2x          p*(p+1), p = (1+x+y)^24*(1+X/2+1/X)^2: dense leaves of 325
//                numbers under one angle, the shape the blocks are made for
//   d36          p*p, p = (1+x+y+z)^36: one dense block series of 9,139 long
//                integers (in doubles its sums pass 2^53: checked exact only)
// After the rows, a closing note gives every row's ratios (blocks over the
// recursive product, cold and warm, per count of workers) and blocks over
// FLINT, one line per case and kind, the box said.
// Every run of a row is a pair of fresh child processes, the recursive form
// then the blocks, so that both see the same machine load: "cold" is the
// first product of the process (for the blocks, the building of the
// product-address tables included), "warm" the median of the repeats, each
// assignment freeing the product before it. "peak" is each side's peak
// resident size. Ratios are blocks over recursive, per pair of runs: the
// median with the least and the greatest in brackets. The blocks' child then
// brings its product back to the recursive form (outside the timing) and
// checks it against the recursive product of the same operands: "check" says
// whether every coefficient was equal (the Fourier blocks keep only the box:
// the recursive product is cut to the box the same way).
//
// With -p the blocks under outer variables multiply leaf pair by leaf pair, as
// before their product over the whole series (blocks/leaves/leafmul.h); with -s the
// homogeneous blocks of exact numbers pair by pair, as before their packed
// product (blocks/homog/hmul_dense.h); with -c sparse Fourier blocks as blocks, as
// before their recursive product (blocks/fourier/cfmul_leaves.h); with -R small
// homogeneous leaves through the blocks too, not through the recursive product;
// with -t 1 the exact dense blocks by the transforms modulo word primes on
// every count of workers, with -t -1 never (blocks/homog/hmul_dense.h).
// "box" says which cells the product keeps: "whole" the whole product, else
// the box named (the recursive product it is compared with is cut alike).
//
// Usage: blocks_bench [case ...] [-w 1,15] [-k dbl,ratmp] [-r repeats] [-n runs] [-p] [-s] [-c] [-R] [-t 1|-1]
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "bench_child.h"
#include "bench_clock.h"
#include "bench_console.h"
#include "blocks/fourier/fourier.h"
#include "blocks/homog/homog.h"
#include "blocks/leaves/leaves.h"
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "startup/zlk_startup.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/fmpq_mpoly.h>
#endif

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double cpu() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + 1e-9 * t.tv_nsec;
}
double peak_mb() {
  unsigned long long current = 0, peak = 0;
  zlk_getmemused(current, peak);
  return peak / 1048576.0;
}

struct t_case {
  const char* name;
  int nvar, degree;  // a dense operand over the first nvar of x, y, z, t, else a below
  const char* setup;  // declarations
  const char* a;      // the operands, in the recursive form
  const char* b;
  const char* to;    // statement that converts a name in place (%s)
  const char* back;  // statement that brings the name back in place (%s)
  const char* cut;   // expression of the recursive product cut as the blocks keep it (%s)
  bool fractions = false;  // the dense operand's coefficients c/d
  bool rounds = false;     // in doubles the two forms round differently: checked exact only
  // FLINT's side of the exact product (fmpq_mpoly over x, y, z, t, X, Y): a
  // (null: the dense operand), the angles' powers shifted to start at 0, and
  // what b adds to it (null: b is a); null a and dense operand: no FLINT side
  const char* fa = nullptr;
  const char* fplus = nullptr;
  // the recursive side truncated as the blocks' box keeps the product: the
  // truncation it runs before its products (null: the whole product), and
  // the least degree it keeps in the angles X and Y
  const char* rtrunc = nullptr;
  int trmin = 0;
  // the cells the product keeps; null: the whole product when cut is "%s",
  // else the operands' box
  const char* box = nullptr;
};
const char* box_of(const t_case& k) { return k.box ? k.box : !strcmp(k.cut, "%s") ? "whole" : "operands"; }
const char* const kAngles = "X = expi(u, 1, 0)$ Y = expi(v, 1, 0)$ ";
const t_case kCases[] = {
    {"h2", 2, 80, "inithomogene(2, 200)$ varhomogene(x, y)$", "", "a + 1", "homogene(%s)$", "invhomogene(%s)$",
     "%s", false, false, nullptr, "1"},
    {"h3", 3, 24, "inithomogene(3, 50)$ varhomogene(x, y, z)$", "", "a + 1", "homogene(%s)$",
     "invhomogene(%s)$", "%s", false, false, nullptr, "1"},
    {"h4", 4, 14, "inithomogene(4, 30)$ varhomogene(x, y, z, t)$", "", "a + 1", "homogene(%s)$",
     "invhomogene(%s)$", "%s", false, false, nullptr, "1"},
    {"h2a2", 0, 0, "inithomogene(2, 40)$ varhomogene(x, y)$", "(1+x+y+X+1/X+Y+1/Y)^9", "a", "homogene(%s)$",
     "invhomogene(%s)$", "%s", false, false, "(X*Y+x*X*Y+y*X*Y+X^2*Y+Y+X*Y^2+X)^9"},
    {"poisson16", 0, 0, "inithomogene(2, 40)$ varhomogene(x, y)$", "(1+x+y+X+1/X+Y+1/Y)^16", "a", "homogene(%s)$",
     "invhomogene(%s)$", "%s", false, true, "(X*Y+x*X*Y+y*X*Y+X^2*Y+Y+X*Y^2+X)^16"},
    {"sparse", 0, 0, "inithomogene(2, 100)$ varhomogene(x, y)$", "(1+x^3*y+x*y^5+X+1/X)^7", "a", "homogene(%s)$",
     "invhomogene(%s)$", "%s"},
    {"sparsec", 0, 0, "_homog_compact = 1$ inithomogene(2, 100)$ varhomogene(x, y)$", "(1+x^3*y+x*y^5+X+1/X)^7", "a", "homogene(%s)$",
     "invhomogene(%s)$", "%s"},
    {"dal", 0, 0, "s = z + zb + w + wb$ varconj((z, zb))$ varconj((w, wb))$ inithdal(4, 40)$ varhdal(z, zb, w, wb)$",
     "(1+z*zb+w*wb+z*wb+zb*w)^9", "a + 1", "hdal(%s)$", "invhdal(%s)$", "%s"},
    {"cf2", 0, 0, "initcf((X, -6, 6), (Y, -6, 6))$", "(1+x+y)^2*((1+X+1/X)*(1+Y+1/Y))^6", "a", "%s = convcf(%s)$",
     "%s = invcf(%s)$", "invcf(convcf(%s))"},
    {"cf4", 0, 0, "initcf((X, -10, 10), (Y, -10, 10))$", "(1+x+y)^4*((1+X+1/X)*(1+Y+1/Y))^10", "a",
     "%s = convcf(%s)$", "%s = invcf(%s)$", "invcf(convcf(%s))", false, true},
    {"h2q", 2, 60, "inithomogene(2, 200)$ varhomogene(x, y)$", "", "a + 1/5", "homogene(%s)$", "invhomogene(%s)$",
     "%s", true, true, nullptr, "1/5"},
    {"h3q", 3, 20, "inithomogene(3, 50)$ varhomogene(x, y, z)$", "", "a + 1/5", "homogene(%s)$",
     "invhomogene(%s)$", "%s", true, true, nullptr, "1/5"},
    {"hq6", 0, 0, "inithomogene(2, 40)$ varhomogene(x, y)$", "(1+x/3+y/5+(X+1/X)/2+(Y+1/Y)/7)^6", "a + 1",
     "homogene(%s)$", "invhomogene(%s)$", "%s", false, true, "(X*Y+x*X*Y/3+y*X*Y/5+(X^2*Y+Y)/2+(X*Y^2+X)/7)^6",
     "X^6*Y^6"},
    {"hq10", 0, 0, "inithomogene(2, 40)$ varhomogene(x, y)$", "(1+x/3+y/5+(X+1/X)/2+(Y+1/Y)/7)^10", "a + 1",
     "homogene(%s)$", "invhomogene(%s)$", "%s", false, true, "(X*Y+x*X*Y/3+y*X*Y/5+(X^2*Y+Y)/2+(X*Y^2+X)/7)^10",
     "X^10*Y^10"},
    {"hq16", 0, 0, "inithomogene(2, 40)$ varhomogene(x, y)$", "(1+x/3+y/5+(X+1/X)/2+(Y+1/Y)/7)^16", "a + 1",
     "homogene(%s)$", "invhomogene(%s)$", "%s", false, true, "(X*Y+x*X*Y/3+y*X*Y/5+(X^2*Y+Y)/2+(X*Y^2+X)/7)^16",
     "X^16*Y^16"},
    {"h2x", 0, 0, "inithomogene(2, 100)$ varhomogene(x, y)$", "(1+x+y)^24*(1+X/2+1/X)^2", "a + 1", "homogene(%s)$",
     "invhomogene(%s)$", "%s", false, true, "(1+x+y)^24*(X+X^2/2+1)^2", "X^2"},
    {"d36", 0, 0, "inithomogene(3, 80)$ varhomogene(x, y, z)$", "(1+x+y+z)^36", "a", "homogene(%s)$",
     "invhomogene(%s)$", "%s", false, true, "(1+x+y+z)^36"},
    {"cf2q", 0, 0, "initcf((X, -6, 6), (Y, -6, 6))$", "(1/3+x/5+y)^2*((1/2+X/3+1/X)*(1+Y/5+1/(7*Y)))^6", "a",
     "%s = convcf(%s)$", "%s = invcf(%s)$", "invcf(convcf(%s))", false, true},
};

// The Fourier rows: p*(p+1), p = (1+x/3+y/5+(X+1/X)/2+(Y+1/Y)/7)^k, and p*p,
// p = (1+x+y+X+1/X+Y+1/Y)^16, in Fourier blocks over X and Y: "p" in the
// name, a box that holds the product ([-2k, 2k]^2, against the whole
// recursive product); without it, the operands' box ([-k, k]^2, against the
// recursive product truncated to the same box: the degrees of X and Y kept
// from -k to k, which the recursive form multiplies by its truncated
// products, far slower than its whole one).
std::vector<t_case> fourier_cases() {
  std::vector<t_case> out;
  static std::vector<std::string> text;  // the cases' strings live as long as the program
  text.reserve(64);
  auto keep = [](std::string s) { return text.emplace_back(std::move(s)).c_str(); };
  struct t_shape {
    const char* name;
    int k;
    bool integers, product;
  };
  const t_shape shapes[] = {{"cfq6p", 6, false, true},   {"cfq10p", 10, false, true}, {"cfq6", 6, false, false},
                            {"cfq10", 10, false, false}, {"cfq16", 16, false, false}, {"cfz16", 16, true, false},
                            {"cfz16p", 16, true, true}};
  for (const t_shape& s : shapes) {
    const std::string k = std::to_string(s.k), box = std::to_string(s.product ? 2 * s.k : s.k);
    t_case c{};
    c.name = s.name;
    c.setup = keep("initcf((X, -" + box + ", " + box + "), (Y, -" + box + ", " + box + "))$");
    c.a = keep(s.integers ? "(1+x+y+X+1/X+Y+1/Y)^" + k : "(1+x/3+y/5+(X+1/X)/2+(Y+1/Y)/7)^" + k);
    c.b = s.integers ? "a" : "a + 1";
    c.to = "%s = convcf(%s)$";
    c.back = "%s = invcf(%s)$";
    c.cut = "invcf(convcf(%s))";
    c.rounds = true;
    c.fa = keep(s.integers ? "(X*Y+x*X*Y+y*X*Y+X^2*Y+Y+X*Y^2+X)^" + k
                           : "(X*Y+x*X*Y/3+y*X*Y/5+(X^2*Y+Y)/2+(X*Y^2+X)/7)^" + k);
    c.fplus = s.integers ? nullptr : keep("X^" + k + "*Y^" + k);
    c.box = s.product ? "whole" : keep("[-" + k + "," + k + "]^2");
    if (!s.product) {
      c.rtrunc = keep("T = ({X, " + k + "}, {Y, " + k + "})$ usetronc(T)$");
      c.trmin = -s.k;
    }
    out.push_back(c);
  }
  return out;
}
// The d'Alembert rows beside dal: dalq the same series with fractions,
// f = (1+z*zb/3+w*wb/5+z*wb/2+zb*w/7)^9, and dal12 f*(f+1) for
// f = (1+z*zb+w*wb+z*wb+zb*w)^12 (one class, every monomial of the degree).
std::vector<t_case> dalembert_cases() {
  const char* setup = "s = z + zb + w + wb$ varconj((z, zb))$ varconj((w, wb))$ inithdal(4, 60)$ varhdal(z, zb, w, wb)$";
  t_case q{}, big{};
  q.name = "dalq";
  q.setup = setup;
  q.a = "(1+z*zb/3+w*wb/5+z*wb/2+zb*w/7)^9";
  q.b = "a + 1";
  q.to = "hdal(%s)$";
  q.back = "invhdal(%s)$";
  q.cut = "%s";
  q.rounds = true;
  big = q;
  big.name = "dal12";
  big.a = "(1+z*zb+w*wb+z*wb+zb*w)^12";
  big.rounds = false;
  return {q, big};
}
const std::vector<t_case>& all_cases() {
  static const std::vector<t_case> all = [] {
    std::vector<t_case> v(std::begin(kCases), std::end(kCases));
    for (const t_case& c : fourier_cases()) v.push_back(c);
    for (const t_case& c : dalembert_cases()) v.push_back(c);
    return v;
  }();
  return all;
}

struct t_row {
  double cold = 0, warm = 0, warmcpu = 0, peak = 0;
  long terms = 0;
  bool ok = false, checked = false;
};

// Every monomial of total degree at most d in the first n of x, y, z, t, with
// coefficients 1..9 (over 1, 2, 3, 4, 6 or 12 with fractions).
std::string dense(int n, int d, bool fractions = false) {
  const char* names[] = {"x", "y", "z", "t"};
  std::string s = "0";
  std::vector<int> e((size_t)n, 0);
  unsigned seed = 7;
  std::function<void(int, int)> walk = [&](int k, int left) {
    if (k == n) {
      seed = seed * 1103515245u + 12345u;
      s += " + " + std::to_string(1 + (seed >> 16) % 9);
      static const int dens[] = {1, 2, 3, 4, 6, 12};
      if (fractions) {
        s += '/';
        s += std::to_string(dens[(seed >> 8) % 6]);
      }
      for (int i = 0; i < n; ++i)
        if (e[(size_t)i]) s += std::string("*") + names[i] + "^" + std::to_string(e[(size_t)i]);
      return;
    }
    for (int v = 0; v <= left; ++v) {
      e[(size_t)k] = v;
      walk(k + 1, left - v);
    }
    e[(size_t)k] = 0;
  };
  walk(0, d);
  return s;
}

std::string fill(const char* form, const char* name) {
  std::string s = form;
  for (size_t p; (p = s.find("%s")) != std::string::npos;) s.replace(p, 2, name);
  return s;
}

// The recursive side's truncation of the angles X and Y to the blocks' box.
bool truncate_angles(const t_case& k) {
  for (const char* v : {"X", "Y"}) {
    t_arbreid* node = recherche_symbole(t_cctx::getLocalCctx(), v);
    t_variable* x = node ? dynamic_cast<t_variable*>(node->getData()) : nullptr;
    if (!x) return false;
    x->settrdegmin(k.trmin);
  }
  return bench_run(k.rtrunc);
}

// One side of a row in this process: blocks or the recursive form.
t_row side(const t_case& k, bool blocks, bool exact, int workers, int repeats) {
  t_row row;
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  if (!zelk_init(1, 0)) return row;
  if (getenv("BLOCKS_BENCH_PAIRWISE")) g_zlk_blocks_leafmul = false;
  if (getenv("BLOCKS_BENCH_PAIRS")) g_zlk_hmul_dense = false;
  if (getenv("BLOCKS_BENCH_CFBLOCKS")) g_zlk_cf_leaves_recursive = false;
  if (getenv("BLOCKS_BENCH_NORECURSIVE")) g_zlk_blocks_leafmul_recursive = false;
  if (const char* t = getenv("BLOCKS_BENCH_NTT")) g_zlk_hmul_ntt = atoi(t);
  FILE* sink = fopen("/dev/null", "w");
  zlk_setstdout(sink);
  std::string setup = "_info off$ _mode = POLP$ _cpu = " + std::to_string(workers) + "$ _modenum = " +
                      (exact ? "NUMRATMP" : "NUMDBL") + "$ " + kAngles + k.setup + " a = " + (k.nvar ? dense(k.nvar, k.degree, k.fractions) : k.a) + "$ b = " + k.b +
                      "$ a0 = a$ b0 = b$";
  if (!bench_run(setup)) return row;
  row.terms = (long)coeffs_count(&adrser(t_cctx::getLocalCctx(), "a", 0)->getcoef());
  if (blocks && !bench_run(fill(k.to, "a") + fill(k.to, "b"))) return row;
  if (!blocks && k.rtrunc && !truncate_angles(k)) return row;
  double t0 = now();
  if (!bench_run("r = a*b$")) return row;
  row.cold = now() - t0;
  std::vector<double> warm, warmcpu;
  for (int i = 0; i < repeats; ++i) {
    t0 = now();
    const double c0 = cpu();
    bench_run("r = a*b$");
    warm.push_back(now() - t0);
    warmcpu.push_back(cpu() - c0);
  }
  std::sort(warm.begin(), warm.end());
  std::sort(warmcpu.begin(), warmcpu.end());
  row.warm = warm.empty() ? row.cold : warm[warm.size() / 2];
  row.warmcpu = warmcpu.empty() ? 0 : warmcpu[warmcpu.size() / 2];
  row.peak = peak_mb();
  if (!blocks && k.rtrunc) {
    // the truncated product is the whole one cut to the box
    if (!bench_run("usetronc$ q = a0*b0$ d = r - " + fill(k.cut, "q") + "$") || (exact && !bench_is_zero("d"))) return row;
  }
  if (blocks && (exact || !k.rounds)) {
    // the check, outside the timing
    row.checked = bench_run("rb = r$ " + fill(k.back, "rb") + " q = a0*b0$ d = rb - " + fill(k.cut, "q") + "$");
    row.checked = row.checked && bench_is_zero("d");
  }
  row.ok = true;
  return row;
}

bool in_child(const t_case& k, bool blocks, bool exact, int workers, int repeats, t_row& out) {
  return bench_in_child({"blocks_bench", "--child", k.name, blocks ? "1" : "0", exact ? "1" : "0",
                         std::to_string(workers), std::to_string(repeats)}, 7, out) && out.ok;
}

// blocks_bench --child case blocks exact workers repeats fd
int child(char** argv) {
  for (const t_case& k : all_cases())
    if (!strcmp(argv[2], k.name)) {
      t_row r = side(k, atoi(argv[3]) != 0, atoi(argv[4]) != 0, atoi(argv[5]), atoi(argv[6]));
      const int fd = atoi(argv[7]);
      return write(fd, &r, sizeof r) == (ssize_t)sizeof r ? 0 : 1;
    }
  return 2;
}

// FLINT's product of the same exact operands (fmpq_mpoly), in ms: the median
// of repeats + 1 runs, each product freed before the next; -1 without a side.
double flint_ms(const t_case& k, int repeats) {
#ifdef ZELK_HAVE_FLINT
  if (!k.fa && !k.nvar) return -1;
  const char* vars[] = {"x", "y", "z", "t", "X", "Y"};
  fmpq_mpoly_ctx_t ctx;
  fmpq_mpoly_ctx_init(ctx, 6, ORD_LEX);
  fmpq_mpoly_t a, b, r;
  fmpq_mpoly_init(a, ctx), fmpq_mpoly_init(b, ctx), fmpq_mpoly_init(r, ctx);
  const std::string fa = k.fa ? k.fa : dense(k.nvar, k.degree, k.fractions);
  bool ok = fmpq_mpoly_set_str_pretty(a, fa.c_str(), vars, ctx) == 0;
  if (k.fplus) {
    fmpq_mpoly_t u;
    fmpq_mpoly_init(u, ctx);
    ok = ok && fmpq_mpoly_set_str_pretty(u, k.fplus, vars, ctx) == 0;
    fmpq_mpoly_add(b, a, u, ctx);
    fmpq_mpoly_clear(u, ctx);
  } else {
    fmpq_mpoly_set(b, a, ctx);
  }
  std::vector<double> t;
  for (int i = 0; ok && i <= repeats; ++i) {
    fmpq_mpoly_zero(r, ctx);
    const double t0 = now();
    fmpq_mpoly_mul(r, a, b, ctx);
    t.push_back(now() - t0);
  }
  fmpq_mpoly_clear(a, ctx), fmpq_mpoly_clear(b, ctx), fmpq_mpoly_clear(r, ctx);
  fmpq_mpoly_ctx_clear(ctx);
  if (t.empty()) return -1;
  std::sort(t.begin(), t.end());
  return 1e3 * t[t.size() / 2];
#else
  (void)k, (void)repeats;
  return -1;
#endif
}

double loadavg() {
  double l[3] = {0, 0, 0};
  getloadavg(l, 3);
  return l[0];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 8 && !strcmp(argv[1], "--child")) return child(argv);
  std::vector<int> workers;
  std::vector<bool> kinds;  // exact or not
  std::vector<const t_case*> cases;
  int repeats = 3, runs = 3;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "-w") && i + 1 < argc) {
      for (char* s = strtok(argv[++i], ","); s; s = strtok(nullptr, ",")) workers.push_back(atoi(s));
    } else if (!strcmp(argv[i], "-k") && i + 1 < argc) {
      for (char* s = strtok(argv[++i], ","); s; s = strtok(nullptr, ",")) kinds.push_back(!strcmp(s, "ratmp"));
    } else if (!strcmp(argv[i], "-n") && i + 1 < argc) {
      runs = std::max(1, atoi(argv[++i]));
    } else if (!strcmp(argv[i], "-p")) {
      setenv("BLOCKS_BENCH_PAIRWISE", "1", 1);
    } else if (!strcmp(argv[i], "-s")) {
      setenv("BLOCKS_BENCH_PAIRS", "1", 1);
    } else if (!strcmp(argv[i], "-c")) {
      setenv("BLOCKS_BENCH_CFBLOCKS", "1", 1);
    } else if (!strcmp(argv[i], "-R")) {
      setenv("BLOCKS_BENCH_NORECURSIVE", "1", 1);
    } else if (!strcmp(argv[i], "-t") && i + 1 < argc) {
      setenv("BLOCKS_BENCH_NTT", argv[++i], 1);
    } else if (!strcmp(argv[i], "-r") && i + 1 < argc) {
      repeats = std::max(1, atoi(argv[++i]));
    } else {
      for (const t_case& k : all_cases())
        if (!strcmp(argv[i], k.name)) cases.push_back(&k);
    }
  }
  if (workers.empty()) workers = {1, (int)std::thread::hardware_concurrency()};
  if (kinds.empty()) kinds = {false, true};
  if (cases.empty())
    for (const t_case& k : all_cases()) cases.push_back(&k);
  printf("# times in ms (medians of %d pair(s) of runs); ratios blocks/recursive: median [least greatest]\n", runs);
  printf("# peak: resident MB of each side's process; check: the blocks' product equals the recursive one\n");
  printf("# cpu: the warm product's processor time (all threads), whose ratio a loaded machine moves less\n");
  printf("# f warm: FLINT's fmpq_mpoly product of the same exact operands on one thread; b/f: blocks warm over it\n");
  printf("%-10s %-8s %-5s %2s %5s | %8s %8s %-18s | %8s %8s %-18s | %-18s | %7s %7s %-18s | %6s %-6s | %8s %6s\n", "case",
         "box", "kind", "w", "load", "b cold", "r cold", "ratio", "b warm", "r warm", "ratio", "cpu ratio", "b peak", "r peak",
         "ratio", "terms", "check", "f warm", "b/f");
  bool all = true;
  // the closing note's lines: per case and kind, the medians of the ratios
  // on each count of workers
  struct t_note {
    const t_case* k;
    bool exact;
    std::vector<std::string> cells;  // per count of workers: "cold warm"
    std::string flint = "-";         // blocks over FLINT on one worker, warm
    std::vector<double> warm;        // per count of workers: the blocks' warm time (ms)
  };
  std::vector<t_note> notes;
  for (const t_case* k : cases)
    for (bool exact : kinds) {
      notes.push_back({k, exact, {}, "-", {}});
      for (int w : workers) {
        std::vector<t_row> bs, ps;
        bool ok = true;
        const double l = loadavg();
        for (int i = 0; i < runs && ok; ++i) {
          t_row p, b;
          ok = in_child(*k, false, exact, w, repeats, p) && in_child(*k, true, exact, w, repeats, b);
          ps.push_back(p);
          bs.push_back(b);
        }
        bool checked = ok;
        for (const t_row& b : bs) checked = checked && b.checked;
        all = all && (checked || (ok && !exact && k->rounds));
        const double f = exact ? flint_ms(*k, repeats) : -1, bw = 1e3 * bench_median_of(bs, &t_row::warm);
        char fcol[40] = "       -      -";
        if (f > 0) snprintf(fcol, sizeof fcol, "%8.1f %6.2f", f, bw / f);
        printf("%-10s %-8s %-5s %2d %5.1f | %8.1f %8.1f %-18s | %8.1f %8.1f %-18s | %-18s | %7.0f %7.0f %-18s | %6ld %-6s | %s\n",
               k->name, box_of(*k), exact ? "ratmp" : "dbl", w, l, 1e3 * bench_median_of(bs, &t_row::cold),
               1e3 * bench_median_of(ps, &t_row::cold), bench_spread_of(bs, ps, &t_row::cold).c_str(),
               1e3 * bench_median_of(bs, &t_row::warm), 1e3 * bench_median_of(ps, &t_row::warm),
               bench_spread_of(bs, ps, &t_row::warm).c_str(), bench_spread_of(bs, ps, &t_row::warmcpu).c_str(),
               bench_median_of(bs, &t_row::peak), bench_median_of(ps, &t_row::peak),
               bench_spread_of(bs, ps, &t_row::peak).c_str(), ps.empty() ? 0 : ps[0].terms,
               !ok ? "failed" : checked ? "equal" : !exact && k->rounds ? "-" : "DIFFERENT", fcol);
        fflush(stdout);
        t_note& n = notes.back();
        char cell[64];
        std::vector<double> rc, rw;
        for (size_t i = 0; i < bs.size() && i < ps.size(); ++i) {
          if (ps[i].cold > 0) rc.push_back(bs[i].cold / ps[i].cold);
          if (ps[i].warm > 0) rw.push_back(bs[i].warm / ps[i].warm);
        }
        if (ok && !rc.empty() && !rw.empty()) snprintf(cell, sizeof cell, "%5.2f %5.2f", bench_median(rc), bench_median(rw));
        else snprintf(cell, sizeof cell, "%11s", "failed");
        n.cells.push_back(cell);
        n.warm.push_back(bw);
        if (f > 0 && w == 1) {
          snprintf(cell, sizeof cell, "%.2f", bw / f);
          n.flint = cell;
        }
      }
    }
  // the closing note: every row's ratios side by side, the box said, so that
  // the shapes run can be read at a glance against their target (at most
  // 0.5 of the recursive product, cold and warm, on every count of workers)
  printf("\n# closing note: blocks/recursive, median of the runs, \"cold warm\" per count of workers;\n");
  printf("# b/f: blocks over FLINT's product, warm, one worker; b first/last: the blocks' warm time on the\n");
  printf("# first count of workers (ms) and its ratio to the time on the last (the gain of the workers)\n");
  printf("%-10s %-8s %-5s", "case", "box", "kind");
  for (int w : workers) printf(" | %2d: cold  warm", w);
  printf(" | %6s | %s\n", "b/f", "b first/last");
  for (const t_note& n : notes) {
    printf("%-10s %-8s %-5s", n.k->name, box_of(*n.k), n.exact ? "ratmp" : "dbl");
    for (const std::string& c : n.cells) printf(" |   %s", c.c_str());
    const double first = n.warm.empty() ? 0 : n.warm.front(), last = n.warm.empty() ? 0 : n.warm.back();
    printf(" | %6s | %8.1f %5.2f\n", n.flint.c_str(), first, last > 0 ? first / last : 0.0);
  }
  return all ? 0 : 1;
}
