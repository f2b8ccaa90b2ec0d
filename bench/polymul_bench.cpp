// Series products and powers as a user sees them, side by side with FLINT
// (fmpz_mpoly for integers, fmpq_mpoly for fractions), zelk computing with
// doubles (the double mode) and with GMP numbers (the exact mode NUMRATMP):
//   uni        (1+x)^1000 * (1+x)^1001
//   powN       (1+x)^N, N = 1000, 2000          (FLINT: pow_ui)
//   pow3v200   (1+x+y)^200
//   pow5v20    (1+x+y+z+t)^20
//   qpow200    (1+x/3+y/5)^200                  (fractions)
//   fatemanN   f*(f+1), f = (1+x+y+z+t)^N, N = 10, 15, 20, 30
//   qfatemanN  f*(f+1), f = (1+x/3+y/5+z/7+t/11)^N, N = 10, 20 (fractions)
//   sparse12   f*g, f = (1+x+y+2z^2+3t^3+5u^5)^12, g = (1+u+t+2z^2+3y^3+5x^5)^12
//   uniN       f*g, f and g of N terms in x with integers of 10 bits (N = 1e4, 1e5)
//   quniN      the same with fractions of denominators 1 to 6 (exact only)
//   gapG       f*g, f and g of 10^4 terms G degrees apart (G = 5, 40), qgap5
//              with fractions: sparse leaves with gaps
//   sqN        f^2 of the former (FLINT: pow_ui)
//   laurentN   f*(f+1), f = (1+x+y+z+1/z+t+1/t)^N, N = 6, 10 (f of 532 and
//              2,926 terms): negative degrees of ordinary variables; FLINT
//              multiplies the Laurent polynomials shifted by z^N t^N
//   poissonN   the same with z and t the exponentials of two angles (Poisson
//              series), N = 6, 10, 16 (f of 15,657 terms); qlaurent6 and
//              qpoisson6 with fractions
//   qcos6      f*(f+1), f = (1 + x/3 + y/5 + (z + 1/z)/2 + (t + 1/t)/7)^6 (532
//              terms), z and t the exponentials of two angles: the cosines
//              as a user types them, z and t first in zelk's order as in a
//              script that makes the exponentials before the series
// zelk's powers go through the power of the console.
//
// Every run of a row is a pair of fresh child processes, zelk then FLINT, so
// that both see the same machine load: "cold" is the first product of the
// process, from nothing to the result freed (the reading of the process's
// sizes between the two off the clock on both sides); "warm" the median of later ones,
// zelk freeing each result, FLINT writing each into the same result object, as
// its users repeat a product. "peak" is each side's peak resident size in its
// own process (operands, products and the library); "rise" what the first
// product adds to the process at its height, from the high-water mark reset
// before it, and "held" what it leaves (the result), "flt" the pages it
// touched first (the process's minor faults during it); "z model" the bytes of
// zelk's sparse result of integers in its slabs (term nodes, integer cells,
// limbs), 0 for other results. The ratios are zelk over
// FLINT per pair of runs: the median over the runs, with the least and the
// greatest in brackets. Each zelk result is checked coefficient by coefficient
// against FLINT's exact one (outside the timing): "exact" counts the
// coefficients equal to the exact number, "maxrel" is the largest relative
// error of the others; coefficients beyond the double range are counted apart
// ("ovf") and must be infinite on the zelk side. In the exact mode every
// coefficient must equal FLINT's. The load average is read at each row.
//
// Usage: polymul_bench [case ...] [-w 1,2,4,8] [-k dbl,intmp] [-m poly,polp] [-v polpv,polyv] [-r repeats] [-n runs] [-e] [-nohuge]
// -k: zelk's coefficient kinds (default both; rows of fractions are exact
// only); -m: zelk's representation of series, sparse (POLY, the default) or
// dense (POLP), both by default; -v: instead, the rows of the modes whose
// leaves are numeric polynomials, dense (POLPV) or sparse (POLYV), on the
// cases uni, pow2000, uniN, quniN, sqN, gapG (beside FLINT's fmpz_poly_mul and
// fmpz_poly_pow, fmpq_poly for fractions), fateman10-20, qfateman10 and sparse12; -nohuge: zelk's node blocks without transparent
// huge pages; -e: zelk's first eight warm products of each row in their order.
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "bench_child.h"
#include "bench_clock.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "numbers/machine/machine.h"
#include "numbers/mp/mp.h"
#include "parallel/velta_grain.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "runtime/containers/containers.h"
#include "series/arith/arith.h"
#include "series/flat/flat.h"
#include "series/recpoly/recpoly.h"
#include "startup/zlk_startup.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mpoly.h>
#include <flint/fmpq.h>
#include <flint/fmpq_mpoly.h>
#endif
#include "numbers/mp/mp.h"
#include "runtime/system/system.h"
#include "coef/coefkind.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_modes.h"
#include "polynomials/polynomials_startup.h"
#include "runtime/objects/objects.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/fmpq_poly.h>
#include <flint/fmpz_poly.h>
#endif
#include <deque>
#include <functional>
#include <map>

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Peak resident size of this process, in MB: the high-water mark of its own
// memory since exec (the rusage figure carries over the forking parent's).
double peak_mb() {
  unsigned long long current = 0, peak = 0;
  zlk_getmemused(current, peak);
  return peak / 1048576.0;
}

// The resident size that one product adds, from a reset of the process's
// high-water mark (Linux: "5" written to clear_refs) to its end: "rise" the
// greatest size reached during it, "held" what stays (the result), both in MB
// above the size before it. NAN where the mark cannot be reset.
// The page faults of the process so far (every thread's): the pages it
// touched first.
long minor_faults() {
  rusage u;
  return getrusage(RUSAGE_SELF, &u) == 0 ? u.ru_minflt : 0;
}

// "faults": the pages the product touched first (minor faults), a count
// beside the sizes.
struct t_riseprobe {
  unsigned long long before = 0;
  long faults0 = 0;
  bool reset = false;
  void start() {
    unsigned long long peak = 0;
    FILE* f = fopen("/proc/self/clear_refs", "w");
    reset = f && fputs("5", f) >= 0;
    if (f && fclose(f) != 0) reset = false;
    zlk_getmemused(before, peak);
    faults0 = minor_faults();
  }
  void stop(double& rise, double& held, double& faults) const {
    faults = (double)(minor_faults() - faults0);
    unsigned long long current = 0, peak = 0;
    zlk_getmemused(current, peak);
    rise = reset ? ((double)peak - (double)before) / 1048576.0 : NAN;
    held = reset ? ((double)current - (double)before) / 1048576.0 : NAN;
  }
};

// Operands written "@N", "@Nb", "@Nq", "@Nbq": N terms c x^j (j < N) with
// c = 1 + (a j + c0) mod 1000 (two choices of a, c0), over 1 + j mod 6 with q;
// "sG" after them puts the terms G degrees apart (x^(G j));
// expanded once into the text of their sum.
const char* text(const char* s) {
  if (s[0] != '@') return s;
  static std::map<std::string, std::string> made;
  std::string& t = made[s];
  if (t.empty()) {
    const long n = atol(s + 1);
    const bool other = strchr(s, 'b') != nullptr, frac = strchr(s, 'q') != nullptr;
    const char* gap = strchr(s, 's');
    const long stride = gap ? atol(gap + 1) : 1;
    for (long j = 0; j < n; ++j) {
      const long c = 1 + ((other ? 104729 : 7919) * j + (other ? 7 : 13)) % 1000;
      t += (j ? "+" : "") + std::to_string(c) + "*x^" + std::to_string(j * stride);
      if (frac) t += "/" + std::to_string(1 + j % 6);
    }
  }
  return t.c_str();
}
bool generated(const char* s) { return s[0] == '@'; }

// Exponents packed into one key: 24 bits for x, 10 for each other variable;
// zelk's exponents shifted as FLINT's operands of the Laurent rows are.
extern int g_keyshift[5];
uint64_t packkey(const int* e) {
  uint64_t k = (uint64_t)(e[0] + g_keyshift[0]);
  for (int v = 1; v < 5; ++v) k = (k << 10) | (uint64_t)(e[v] + g_keyshift[v]);
  return k;
}
uint64_t packkey(const ulong* e) {
  uint64_t k = (uint64_t)e[0];
  for (int v = 1; v < 5; ++v) k = (k << 10) | (uint64_t)e[v];
  return k;
}

struct t_case {
  const char* name;
  const char* a;  // text of the operands' bases (numbers n or n/d times a variable's power)
  int na;
  const char* b;
  int nb;
  bool plus1;     // b = a + 1
  bool power;     // a^na, no b
  bool fractions;  // exact only, FLINT: fmpq_mpoly
  const char* fa = nullptr;  // Laurent rows: FLINT's base, zelk's times z t
  bool angles = false;       // z and t are the exponentials of two angles
  bool anglesfirst = false;  // z and t first in zelk's order of the variables
};
const t_case kCases[] = {
    {"uni", "1+x", 1000, "1+x", 1001, false, false, false},
    {"pow1000", "1+x", 1000, "", 0, false, true, false},
    {"pow2000", "1+x", 2000, "", 0, false, true, false},
    {"pow3v200", "1+x+y", 200, "", 0, false, true, false},
    {"pow5v20", "1+x+y+z+t", 20, "", 0, false, true, false},
    {"qpow200", "1+x/3+y/5", 200, "", 0, false, true, true},
    {"fateman10", "1+x+y+z+t", 10, "", 0, true, false, false},
    {"fateman15", "1+x+y+z+t", 15, "", 0, true, false, false},
    {"fateman20", "1+x+y+z+t", 20, "", 0, true, false, false},
    {"fateman30", "1+x+y+z+t", 30, "", 0, true, false, false},
    {"qfateman10", "1+x/3+y/5+z/7+t/11", 10, "", 0, true, false, true},
    {"qfateman20", "1+x/3+y/5+z/7+t/11", 20, "", 0, true, false, true},
    {"sparse12", "1+x+y+2*z^2+3*t^3+5*u^5", 12, "1+u+t+2*z^2+3*y^3+5*x^5", 12, false, false, false},
    {"uni1e4", "@10000", 1, "@10000b", 1, false, false, false},
    {"uni1e5", "@100000", 1, "@100000b", 1, false, false, false},
    {"quni1e4", "@10000q", 1, "@10000bq", 1, false, false, true},
    {"quni1e5", "@100000q", 1, "@100000bq", 1, false, false, true},
    {"sq2000", "@2000", 2, "", 0, false, true, false},
    {"gap5", "@10000s5", 1, "@10000bs5", 1, false, false, false},
    {"gap40", "@10000s40", 1, "@10000bs40", 1, false, false, false},
    {"qgap5", "@10000qs5", 1, "@10000bqs5", 1, false, false, true},
    {"laurent6", "1+x+y+z+z^-1+t+t^-1", 6, "", 0, true, false, false, "z*t+x*z*t+y*z*t+z^2*t+t+z*t^2+z"},
    {"laurent10", "1+x+y+z+z^-1+t+t^-1", 10, "", 0, true, false, false, "z*t+x*z*t+y*z*t+z^2*t+t+z*t^2+z"},
    {"poisson6", "1+x+y+z+z^-1+t+t^-1", 6, "", 0, true, false, false, "z*t+x*z*t+y*z*t+z^2*t+t+z*t^2+z", true},
    {"poisson10", "1+x+y+z+z^-1+t+t^-1", 10, "", 0, true, false, false, "z*t+x*z*t+y*z*t+z^2*t+t+z*t^2+z", true},
    {"poisson16", "1+x+y+z+z^-1+t+t^-1", 16, "", 0, true, false, false, "z*t+x*z*t+y*z*t+z^2*t+t+z*t^2+z", true},
    {"qlaurent6", "1+x/3+y/5+z/7+z^-1/2+t+t^-1/3", 6, "", 0, true, false, true,
     "z*t+x*z*t/3+y*z*t/5+z^2*t/7+t/2+z*t^2+z/3"},
    {"qpoisson6", "1+x/3+y/5+z/7+z^-1/2+t+t^-1/3", 6, "", 0, true, false, true,
     "z*t+x*z*t/3+y*z*t/5+z^2*t/7+t/2+z*t^2+z/3", true},
    {"qcos6", "1+x/3+y/5+z/2+z^-1/2+t/7+t^-1/7", 6, "", 0, true, false, true,
     "z*t+x*z*t/3+y*z*t/5+z^2*t/2+t/2+z*t^2/7+z/7", true, true},
};
// The shift of the Laurent rows' product: z and t by the degrees of both
// operands' shifts (zelk's exponents plus it are FLINT's).
int g_keyshift[5] = {0, 0, 0, 0, 0};
void setkeyshift(const t_case& k) {
  if (!k.fa) return;
  g_keyshift[2] = g_keyshift[3] = 2 * k.na;
}
const char* kVars[] = {"x", "y", "z", "t", "u"};

// What a child reports for one row.
struct t_row {
  double cold = 0, cold_free = 0, warm = 0, warm_free = 0;
  double peak_mb = 0, model_mb = 0;  // peak resident size of the process; the result's bytes (model_bytes)
  double rise_mb = 0, held_mb = 0;   // of the first product: its peak and what it leaves (t_riseprobe)
  double faults = 0;                 // and the pages it touched first
  long terms = 0, exact = 0, ovf = 0, bad = 0;
  double maxrel = 0;
  bool ok = false;
  char sums[16] = "";  // exact mode: how the sums were held
  double each[8] = {};  // zelk: the first warm products in their order (product and freeing)
};

// ---- zelk side ----

// zelk's coefficient kind of a row.
enum t_kind { K_DBL, K_INTMP };
const char* kKindName[] = {"dbl", "intmp"};

// The terms of a sum written like "1+x/3+2*z^2" (coefficients, powers and
// divisors optional): f(coefficient, divisor, variable or -1, power) for each.
template <class F>
void each_term(const char* s, F f) {
  std::string text(s);
  for (size_t i = 0; i < text.size();) {
    size_t j = text.find('+', i);
    if (j == std::string::npos) j = text.size();
    std::string term = text.substr(i, j - i);
    long long den = 1;
    if (size_t slash = term.find('/'); slash != std::string::npos) {
      den = atoll(term.c_str() + slash + 1);
      term = term.substr(0, slash);
    }
    long long c = 1;
    int var = -1, e = 0;
    size_t star = term.find('*');
    if (isdigit((unsigned char)term[0])) {
      c = atoll(term.c_str());
      term = star == std::string::npos ? "" : term.substr(star + 1);
    }
    if (!term.empty()) {
      for (int v = 0; v < 5; ++v)
        if (term.compare(0, strlen(kVars[v]), kVars[v]) == 0) var = v;
      size_t hat = term.find('^');
      e = hat == std::string::npos ? 1 : atoi(term.c_str() + hat + 1);
    }
    f(c, den, var, e);
    i = j + 1;
  }
}

struct t_zelk {
  t_cctx ctx;
  std::vector<std::unique_ptr<t_variable>> vars;
  t_kind kind;
  bool dense = false;  // operands and products in the dense representation
  // anglesfirst: z and t made before x, y and u, first in the context's
  // order, as a script that sets X and Y up before it types the series
  explicit t_zelk(t_kind k, bool anglesfirst = false) : kind(k) {
    t_cctx::setLocalCctx(&ctx);
    zlk_startup_register();
    coef_vtable_init();
    coefzero_vtable_init();
    coefdbl_vtable_init();
    coefintmp_vtable_init();
    coefratmp_vtable_init();
    coefpoly_vtable_init();
    coefpolp_vtable_init();
    zlk_polytask_init();
    ctx.setModenum(k == K_INTMP ? NUMRATMP : NUMDBL);
    vars.resize(std::size(kVars));
    for (int v : {2, 3, 0, 1, 4})
      if (anglesfirst == (v == 2 || v == 3)) vars[v].reset(new t_variable(kVars[v]));
    for (int v : {2, 3, 0, 1, 4})
      if (!vars[v]) vars[v].reset(new t_variable(kVars[v]));
  }
  // z and t made the exponentials of two angles w1, w2 (kept to the end of
  // the process: the exponentials refer to them).
  void makeangles() {
    for (int v : {2, 3}) vars[v]->setdepang(new t_variable(v == 2 ? "w1" : "w2"), intmp_ll2coef(1), coef_zero());
  }
  // A sum of terms written like "1+x/3+2*z^2".
  coef parse(const char* s) {
    if (generated(s)) return halves(text(s), [&](const char* t) { return parse(t); });
    coef r = coef_zero();
    each_term(s, [&](long long c, long long den, int var, int e) {
      coef* slot = var >= 0 ? polynome_insert(&ctx, r, vars[var].get(), e) : polynome_insert_cst(r);
      *slot = den == 1 ? number(c) : ratmp_numdenll2coef(c, den);
    });
    return polynome_supzero(r, 1);
  }
  // A long sum built from its two halves' sums (one term by term), added
  // through the table.
  template <class F>
  coef halves(const std::string& s, F one) {
    std::vector<size_t> cut{0};
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] == '+') cut.push_back(i + 1);
    cut.push_back(s.size() + 1);
    std::function<coef(size_t, size_t)> sum = [&](size_t lo, size_t hi) -> coef {
      if (hi - lo == 1) return one(s.substr(cut[lo], cut[lo + 1] - 1 - cut[lo]).c_str());
      const size_t mid = (lo + hi) / 2;
      coef a = sum(lo, mid), b = sum(mid, hi);
      return coef_rec(a).add[(unsigned char)b.flag](&ctx, &a, 0, &b, 0, 0);
    };
    return sum(0, cut.size() - 1);
  }
  coef number(long long v) const { return kind == K_INTMP ? intmp_ll2coef(v) : doublcoef((double)v); }
  coef mul(coef& a, int ka, coef& b, int kb, bool par) {
    if (dense) return coef_rec(a).mulnotr[(unsigned char)b.flag](&ctx, &a, ka, &b, kb, par);
    return Jmulpoly_poly(&ctx, &a, ka, &b, kb, par);
  }
  // x^n by the console's power; x is consumed.
  coef power(coef x, int n) {
    coef e = intmp_ll2coef(n);
    return coef_rec(e).exponentiation(&x, &e);
  }
  // x^n by squaring, sequential (the operands of products); x is consumed.
  coef squarings(coef x, int n, bool par) {
    coef r = coef_zero();
    bool first = true;
    while (n) {
      if (n & 1) {
        if (first) r = copycoef(x), first = false;
        else r = mul(r, 0, x, 1, par);
      }
      n >>= 1;
      if (n) x = mul(x, 0, x, 1, par);
    }
    annulcoef(&x);
    return r;
  }
};

long count_nodes(const coef& c) {
  if (c.flag != BH_POLY) return 0;
  long n = 0;
  for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next) n += 1 + count_nodes(t->c);
  return n;
}
// The bytes a sparse result of GMP integers takes in its slabs: its term
// nodes, the integers' cells (of one own limb or, wide, of two) and the limbs
// beyond a cell's own ones (in small blocks of their slab's size up to 64
// bytes); the floor of what its product leaves, whatever it used on the way.
double model_bytes(const coef& c) {
  if (c.flag == BH_INTMP) {
    const __mpz_struct* z = intmpof(c);
    const double cell = (double)(zlk_cellblock_iswide(z) ? ZLK_WIDECELLBLOCK_SIZE : ZLK_CELLBLOCK_SIZE);
    const size_t limbs = zlk_mpzcell_inown(z) ? 0 : (size_t)z->_mp_alloc * sizeof(mp_limb_t);
    return cell + (double)(limbs <= ZLK_SMALLBLOCK_MAX && limbs ? zlk_smallblock_size(limbs) : limbs);
  }
  if (c.flag != BH_POLY) return 0;
  double n = 0;
  for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next) n += (double)ZLK_TERMNODE_SIZE + model_bytes(t->c);
  return n;
}

// The leaves of c: exponents packed 12 bits per variable, and the numbers.
void leaves(const coef& c, std::vector<int>& e, const t_zelk& z, std::vector<std::pair<uint64_t, const coef*>>& out) {
  if (c.flag != BH_POLY) {
    if (zlk_iszero(c)) return;
    uint64_t k = 0;
    k = packkey(e.data());
    out.push_back({k, &c});
    return;
  }
  const polynome& p = coef2poly(c);
  int v = 0;
  while (z.vars[v].get() != p.getvar()) ++v;
  for (const terme* t = p.getrootterm(); t; t = t->next) {
    e[v] += t->deg;
    leaves(t->c, e, z, out);
    e[v] -= t->deg;
  }
}

#ifdef ZELK_HAVE_FLINT
// FLINT's operands and products, integers (fmpz_mpoly) or fractions (fmpq_mpoly).
struct t_flint {
  const t_case& k;
  fmpz_mpoly_ctx_t zctx;
  fmpq_mpoly_ctx_t qctx;
  fmpz_mpoly_t za, zb;
  fmpq_mpoly_t qa, qb;
  explicit t_flint(const t_case& c) : k(c) {
    fmpz_mpoly_ctx_init(zctx, 5, ORD_LEX);
    fmpq_mpoly_ctx_init(qctx, 5, ORD_LEX);
    fmpz_mpoly_init(za, zctx), fmpz_mpoly_init(zb, zctx);
    fmpq_mpoly_init(qa, qctx), fmpq_mpoly_init(qb, qctx);
    if (k.fa) {
      // the shifted base to the power, and the shifted 1: z^N t^N
      const std::string one = "z^" + std::to_string(k.na) + "*t^" + std::to_string(k.na);
      if (k.fractions) {
        fmpq_mpoly_t u;
        fmpq_mpoly_init(u, qctx);
        fmpq_mpoly_set_str_pretty(qa, k.fa, kVars, qctx);
        fmpq_mpoly_pow_ui(qa, qa, k.na, qctx);
        fmpq_mpoly_set_str_pretty(u, one.c_str(), kVars, qctx);
        fmpq_mpoly_add(qb, qa, u, qctx);
        fmpq_mpoly_clear(u, qctx);
      } else {
        fmpz_mpoly_t u;
        fmpz_mpoly_init(u, zctx);
        fmpz_mpoly_set_str_pretty(za, k.fa, kVars, zctx);
        fmpz_mpoly_pow_ui(za, za, k.na, zctx);
        fmpz_mpoly_set_str_pretty(u, one.c_str(), kVars, zctx);
        fmpz_mpoly_add(zb, za, u, zctx);
        fmpz_mpoly_clear(u, zctx);
      }
    } else if (generated(k.a)) {
      push(k.a, qa, za);
      if (k.b[0]) push(k.b, qb, zb);
    } else if (k.fractions) {
      fmpq_mpoly_set_str_pretty(qa, k.a, kVars, qctx);
      if (!k.power) fmpq_mpoly_pow_ui(qa, qa, k.na, qctx);
      if (k.plus1) fmpq_mpoly_add_si(qb, qa, 1, qctx);
    } else {
      fmpz_mpoly_set_str_pretty(za, k.a, kVars, zctx);
      if (!k.power) fmpz_mpoly_pow_ui(za, za, k.na, zctx);
      if (k.plus1) {
        fmpz_mpoly_add_ui(zb, za, 1, zctx);
      } else if (!k.power) {
        fmpz_mpoly_set_str_pretty(zb, k.b, kVars, zctx);
        fmpz_mpoly_pow_ui(zb, zb, k.nb, zctx);
      }
    }
  }
  // A long generated sum, term by term.
  void push(const char* s, fmpq_mpoly_t q, fmpz_mpoly_t z) {
    each_term(text(s), [&](long long c, long long den, int var, int e) {
      ulong ex[5] = {0, 0, 0, 0, 0};
      if (var >= 0) ex[var] = (ulong)e;
      if (k.fractions) {
        fmpq_t v;
        fmpq_init(v);
        fmpq_set_si(v, c, (ulong)den);
        fmpq_mpoly_push_term_fmpq_ui(q, v, ex, qctx);
        fmpq_clear(v);
      } else {
        fmpz_mpoly_push_term_si_ui(z, c, ex, zctx);
      }
    });
    if (k.fractions) {
      fmpq_mpoly_sort_terms(q, qctx);
      fmpq_mpoly_combine_like_terms(q, qctx);
    } else {
      fmpz_mpoly_sort_terms(z, zctx);
      fmpz_mpoly_combine_like_terms(z, zctx);
    }
  }
  ~t_flint() {
    fmpz_mpoly_clear(za, zctx), fmpz_mpoly_clear(zb, zctx);
    fmpq_mpoly_clear(qa, qctx), fmpq_mpoly_clear(qb, qctx);
    fmpz_mpoly_ctx_clear(zctx);
    fmpq_mpoly_ctx_clear(qctx);
  }
  // A result object of the row's kind.
  struct t_result {
    t_flint& f;
    fmpz_mpoly_t z;
    fmpq_mpoly_t q;
    explicit t_result(t_flint& x) : f(x) {
      fmpz_mpoly_init(z, f.zctx);
      fmpq_mpoly_init(q, f.qctx);
    }
    ~t_result() {
      fmpz_mpoly_clear(z, f.zctx);
      fmpq_mpoly_clear(q, f.qctx);
    }
    long length() const { return f.k.fractions ? fmpq_mpoly_length(q, f.qctx) : fmpz_mpoly_length(z, f.zctx); }
    // exponents and the coefficient of term i
    void term(slong i, ulong* ex, mpq_t c) const {
      if (f.k.fractions) {
        fmpq_mpoly_get_term_exp_ui(ex, q, i, f.qctx);
        fmpq_t v;
        fmpq_init(v);
        fmpq_mpoly_get_term_coeff_fmpq(v, q, i, f.qctx);
        fmpq_get_mpq(c, v);
        fmpq_clear(v);
        return;
      }
      fmpz_mpoly_get_term_exp_ui(ex, z, i, f.zctx);
      fmpz_t v;
      fmpz_init(v);
      fmpz_mpoly_get_term_coeff_fmpz(v, z, i, f.zctx);
      fmpz_get_mpz(mpq_numref(c), v);
      mpz_set_ui(mpq_denref(c), 1);
      fmpz_clear(v);
    }
  };
  void mul(t_result& r) {
    if (k.fractions) {
      if (k.power) fmpq_mpoly_pow_ui(r.q, qa, k.na, qctx);
      else fmpq_mpoly_mul(r.q, qa, qb, qctx);
    } else {
      if (k.power) fmpz_mpoly_pow_ui(r.z, za, k.na, zctx);
      else fmpz_mpoly_mul(r.z, za, zb, zctx);
    }
  }
};

// zelk's terms, as packed exponents and numbers, against the exact result.
void check_terms(std::vector<std::pair<uint64_t, const coef*>>& got, const t_zelk& z, const t_case& k, t_row& row) {
  std::sort(got.begin(), got.end(), [](auto& x, auto& y) { return x.first < y.first; });
  t_flint f(k);
  t_flint::t_result w(f);
  flint_set_num_threads((int)std::thread::hardware_concurrency());
  f.mul(w);
  const slong n = w.length();
  std::vector<std::pair<uint64_t, slong>> want((size_t)n);
  ulong ex[5];
  mpq_t c;
  mpq_init(c);
  for (slong i = 0; i < n; ++i) {
    w.term(i, ex, c);
    const uint64_t key = packkey(ex);
    want[(size_t)i] = {key, i};
  }
  std::sort(want.begin(), want.end());
  row.terms = (long)got.size();
  row.ok = (slong)got.size() == n;
  mpq_t zq;
  mpq_init(zq);
  for (size_t i = 0; row.ok && i < got.size(); ++i) {
    if (got[i].first != want[i].first) {
      row.ok = false;
      break;
    }
    w.term(want[i].second, ex, c);
    const coef& num = *got[i].second;
    if (z.kind == K_INTMP) {
      // exact numbers: integers held by the integer kind, fractions by the fraction kind
      bool same = false;
      if (num.flag == BH_INTMP) same = mpz_cmp_ui(mpq_denref(c), 1) == 0 && mpz_cmp(mpq_numref(c), intmpof(num)) == 0;
      else if (num.flag == BH_RATMP) same = mpq_equal(c, ratmpof(num)) != 0;
      if (same) ++row.exact;
      else ++row.bad;
      continue;
    }
    const double v = num.flag == BH_DBL ? *reinterpret_cast<const double*>(num.data) : NAN;
    if (mpz_sizeinbase(mpq_numref(c), 2) > 1023) {
      ++row.ovf;
      if (!std::isinf(v)) ++row.bad;
      continue;
    }
    if (std::isfinite(v)) {
      mpq_set_d(zq, v);
      if (mpq_equal(zq, c)) {
        ++row.exact;
        continue;
      }
    }
    const double d = mpq_get_d(c);
    const double rel = std::fabs(v - d) / std::fabs(d);
    if (!(rel <= 1e-12)) ++row.bad;
    row.maxrel = std::max(row.maxrel, std::isnan(rel) ? INFINITY : rel);
  }
  row.ok = row.ok && row.bad == 0;
  mpq_clear(c);
  mpq_clear(zq);
}
// zelk's result against the exact one.
void check(const coef& r, const t_zelk& z, const t_case& k, t_row& row) {
  std::vector<std::pair<uint64_t, const coef*>> got;
  std::vector<int> e(5, 0);
  leaves(r, e, z, got);
  check_terms(got, z, k, row);
}
#endif

// The product's times as a user sees them: the first one of the process,
// then the median of repeats, each result freed. The probe's reading of the
// process's sizes between the first product and its freeing is left out of
// the clock, as on FLINT's side.
template <class F>
void time_product(t_row& row, int repeats, F product) {
  t_riseprobe probe;
  probe.start();
  double t0 = now();
  coef r = product();
  double t1 = now();
  probe.stop(row.rise_mb, row.held_mb, row.faults);
  double t2 = now();
  annulcoef(&r);
  double t3 = now();
  row.cold = (t1 - t0) + (t3 - t2);
  row.cold_free = t3 - t2;
  std::vector<double> w, wf;
  for (int i = 0; i < repeats; ++i) {
    t0 = now();
    r = product();
    t1 = now();
    annulcoef(&r);
    t2 = now();
    w.push_back(t2 - t0);
    wf.push_back(t2 - t1);
    if (i < 8) row.each[i] = t2 - t0;
  }
  std::sort(w.begin(), w.end());
  std::sort(wf.begin(), wf.end());
  row.warm = w[w.size() / 2];
  row.warm_free = wf[wf.size() / 2];
}

t_row run_zelk(const t_case& k, t_kind kind, bool dense, int workers, int repeats) {
  t_row row;
  t_zelk z(kind, k.anglesfirst);
  if (k.angles) z.makeangles();
  setkeyshift(k);
  zlk_cpu_setscheduler(VELTA_setavailablecpu);  // as the start-up has _cpu reach the scheduler
  zlk_set_gcpu(workers);  // the session's worker count, which the console's power asks
  // as `_cpu = n` does: the workers asked for are not cut to the processors
  // the machine's load leaves idle
  VELTA_setloadaware(false);
  const bool par = workers > 1;
  coef a = k.power ? z.parse(k.a) : z.squarings(z.parse(k.a), k.na, false);
  coef b = coef_zero();
  if (k.plus1) {
    b = copycoef(a);
    coef one = z.number(1);
    b = Jaddpoly_cst(&z.ctx, &b, 0, &one, 0, 0);
  } else if (!k.power) {
    b = z.squarings(z.parse(k.b), k.nb, false);
  }
  if (dense) {
    // operands built sparse, converted once before the timing
    creutoplein(&a, 0);
    if (!k.power) creutoplein(&b, 0);
    z.dense = true;
  }
  auto product = [&]() { return k.power ? z.power(copycoef(a), k.na) : z.mul(a, 1, b, 1, par); };
  time_product(row, repeats, product);
  row.peak_mb = peak_mb();
  // the values, once more and untimed, after the peak is read: how the sums
  // were held and the result's bytes are read from this product (a walk of
  // the first result would lie inside its time)
  g_zlk_polymul_flatexact_words = -1;
  coef r = product();
  if (kind == K_INTMP) {
    // words per sum: w+d a word and a double; r: runs summed in registers,
    // v: by vectors
    const int nw = g_zlk_polymul_flatexact_words;
    if (nw < 0)
      snprintf(row.sums, sizeof row.sums, "lists");
    else if (nw == 0)
      snprintf(row.sums, sizeof row.sums, "packed");
    else
      snprintf(row.sums, sizeof row.sums, "%s%s%s", g_zlk_polymul_flatexact_float ? "w+d" : (std::to_string(nw) + "w").c_str(), g_zlk_polymul_flatexact_wide ? " wide" : "",
               g_zlk_polymul_flatexact_runs ? " r" : g_zlk_polymul_flatexact_vector ? " v" : "");
  }
  row.model_mb = model_bytes(r) / (1 << 20);
#ifdef ZELK_HAVE_FLINT
  if (r.flag == BH_POLP) {
    coef s = polplein_tosparse(r);
    check(s, z, k, row);
    annulcoef(&s);
  } else {
    check(r, z, k, row);
  }
#else
  row.terms = coeffs_count(&r);
  row.ok = true;
#endif
  annulcoef(&r);
  return row;
}

#ifdef ZELK_HAVE_FLINT
t_row run_flint(const t_case& k, int workers, int repeats) {
  // FLINT as its users run it: GMP on the C heap, not on zelk's blocks (this
  // fresh process has made no number yet).
  mp_set_memory_functions(nullptr, nullptr, nullptr);
  t_row row;
  t_flint f(k);
  flint_set_num_threads(workers);
  {
    // cold: a new result object, the product, the object cleared
    t_riseprobe probe;
    probe.start();
    double t0 = now();
    auto r = std::make_unique<t_flint::t_result>(f);
    f.mul(*r);
    double t1 = now();
    probe.stop(row.rise_mb, row.held_mb, row.faults);
    row.terms = r->length();
    double t2 = now();
    r.reset();
    double t3 = now();
    row.cold = (t1 - t0) + (t3 - t2);
    row.cold_free = t3 - t2;
  }
  // warm: products into the same result object
  std::vector<double> w;
  t_flint::t_result r(f);
  f.mul(r);
  for (int i = 0; i < repeats; ++i) {
    double t0 = now();
    f.mul(r);
    w.push_back(now() - t0);
  }
  std::sort(w.begin(), w.end());
  row.warm = w[w.size() / 2];
  row.peak_mb = peak_mb();
  row.ok = true;
  return row;
}
#endif

// ---- numeric polynomial leaves: the modes POLPV (dense) and POLYV (sparse) ----
// The series are built as a script builds them in those modes, from the
// monomials of the mode's leaf kind, and multiply through the table. The
// one-variable rows are a single leaf on each side, beside FLINT's fmpz_poly.
const char* kLeafCases[] = {"uni",       "pow2000",   "uni1e4",    "uni1e5",    "quni1e4",    "quni1e5",
                            "sq2000",    "gap5",      "gap40",     "qgap5",     "fateman10",  "fateman15",
                            "fateman20", "qfateman10", "sparse12"};
bool univariate(const t_case& k) { return !strchr(k.a, 'y'); }

struct t_leafzelk : t_zelk {
  t_leafzelk(t_kind k, bool densemode) : t_zelk(k) {
    coefpolrdimm_vtable_init();
    coefpolrsimm_vtable_init();
    ctx.setMode(densemode ? ZLK_MODE_POLPV : ZLK_MODE_POLYV);
    dense = true;  // products through the table
  }
  coef add(coef a, coef b) { return coef_rec(a).add[(unsigned char)b.flag](&ctx, &a, 0, &b, 0, 0); }
  // "1+x/3+2*z^2": each term its number times the mode's monomial
  coef build(const char* s) {
    if (generated(s)) return halves(text(s), [&](const char* t) { return build(t); });
    coef r = coef_zero();
    each_term(s, [&](long long c, long long den, int var, int e) {
      coef n = den == 1 ? number(c) : ratmp_numdenll2coef(c, den);
      if (var >= 0) {
        const int kind = mode_getcoefflag(&ctx);
        coef m = g_zlk_coef_vtable[kind].crecoef((char)kind, vars[var].get(), e);
        n = mul(n, 0, m, 0, false);
      }
      r = add(r, n);
    });
    return r;
  }
};

// The terms of a series whose leaves are numeric polynomials, each number
// copied into a cell that own keeps.
template <class P>
void leafcells(const coef& c, std::vector<int>& e, const t_zelk& z, std::deque<coef>& own,
               std::vector<std::pair<uint64_t, const coef*>>& out) {
  const P& p = coef2type<P>(c);
  int v = 0;
  while (z.vars[v].get() != p.getvar()) ++v;
  for (auto it = p.getiter(); it.end(); it.next()) {
    coef n = polr_bridge_detail::num2coef(const_cast<typename P::elem_t&>(*it.getcoef()), true);
    if (zlk_iszero(n)) continue;
    own.push_back(n);
    e[v] += it.getdegree();
    out.push_back({packkey(e.data()), &own.back()});
    e[v] -= it.getdegree();
  }
}
void leafterms(const coef& c, std::vector<int>& e, const t_zelk& z, std::deque<coef>& own,
               std::vector<std::pair<uint64_t, const coef*>>& out) {
  auto at = [&](const t_variable* var, int d, const coef& x) {
    int v = 0;
    while (z.vars[v].get() != var) ++v;
    e[v] += d;
    leafterms(x, e, z, own, out);
    e[v] -= d;
  };
  switch ((int)c.flag) {
    case BH_POLY:
      for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next) at(coef2poly(c).getvar(), t->deg, t->c);
      return;
    case BH_POLP: {
      const polplein& p = coef2polp(c);
      for (int d = p.degreemin; d <= p.degreemax; ++d) at(p.var, d, *p.getcoef(d));
      return;
    }
    case BH_POLRDDBL: return leafcells<t_polrddbl>(c, e, z, own, out);
    case BH_POLRDINTMP: return leafcells<t_polrdintmp>(c, e, z, own, out);
    case BH_POLRDRATMP: return leafcells<t_polrdratmp>(c, e, z, own, out);
    case BH_POLRSDBL: return leafcells<t_polrsdbl>(c, e, z, own, out);
    case BH_POLRSINTMP: return leafcells<t_polrsintmp>(c, e, z, own, out);
    case BH_POLRSRATMP: return leafcells<t_polrsratmp>(c, e, z, own, out);
    default: {
      if (zlk_iszero(c)) return;
      out.push_back({packkey(e.data()), &c});
    }
  }
}

t_row run_zelk_leaves(const t_case& k, t_kind kind, bool densemode, int workers, int repeats) {
  t_row row;
  t_leafzelk z(kind, densemode);
  zlk_cpu_setscheduler(VELTA_setavailablecpu);  // as the start-up has _cpu reach the scheduler
  zlk_set_gcpu(workers);
  VELTA_setloadaware(false);
  const bool par = workers > 1;
  coef a = k.power ? z.build(k.a) : z.squarings(z.build(k.a), k.na, false);
  coef b = coef_zero();
  if (k.plus1) b = z.add(copycoef(a), z.number(1));
  else if (!k.power) b = z.squarings(z.build(k.b), k.nb, false);
  auto product = [&]() { return k.power ? z.power(copycoef(a), k.na) : z.mul(a, 1, b, 1, par); };
  time_product(row, repeats, product);
  row.peak_mb = peak_mb();
  coef r = product();
#ifdef ZELK_HAVE_FLINT
  std::vector<std::pair<uint64_t, const coef*>> got;
  std::deque<coef> own;
  std::vector<int> e(5, 0);
  leafterms(r, e, z, own, got);
  check_terms(got, z, k, row);
  for (coef& c : own) annulcoef(&c);
#else
  row.terms = coeffs_count(&r);
  row.ok = true;
#endif
  annulcoef(&r);
  annulcoef(&a);
  annulcoef(&b);
  return row;
}

#ifdef ZELK_HAVE_FLINT
// FLINT's one-variable polynomials: fmpz_poly_mul and fmpz_poly_pow, and
// fmpq_poly's for fractions.
template <class P>
struct t_flintuni;
template <>
struct t_flintuni<fmpz_poly_struct> {
  static void init(fmpz_poly_t p) { fmpz_poly_init(p); }
  static void clear(fmpz_poly_t p) { fmpz_poly_clear(p); }
  static void set(fmpz_poly_t p, long e, long long c, long long) { fmpz_poly_set_coeff_si(p, e, c); }
  static void mul(fmpz_poly_t r, const fmpz_poly_t a, const fmpz_poly_t b) { fmpz_poly_mul(r, a, b); }
  static void pow(fmpz_poly_t r, const fmpz_poly_t a, ulong n) { fmpz_poly_pow(r, a, n); }
  // the terms: the coefficients that are not zero
  static long length(const fmpz_poly_t p) {
    long n = 0;
    for (slong i = 0; i < fmpz_poly_length(p); ++i) n += !fmpz_is_zero(p->coeffs + i);
    return n;
  }
};
template <>
struct t_flintuni<fmpq_poly_struct> {
  static void init(fmpq_poly_t p) { fmpq_poly_init(p); }
  static void clear(fmpq_poly_t p) { fmpq_poly_clear(p); }
  static void set(fmpq_poly_t p, long e, long long c, long long d) {
    mpq_t q;
    mpq_init(q);
    mpq_set_si(q, c, (unsigned long)d);
    mpq_canonicalize(q);
    fmpq_poly_set_coeff_mpq(p, e, q);
    mpq_clear(q);
  }
  static void mul(fmpq_poly_t r, const fmpq_poly_t a, const fmpq_poly_t b) { fmpq_poly_mul(r, a, b); }
  static void pow(fmpq_poly_t r, const fmpq_poly_t a, ulong n) { fmpq_poly_pow(r, a, n); }
  static long length(const fmpq_poly_t p) {
    long n = 0;
    for (slong i = 0; i < fmpq_poly_length(p); ++i) n += !fmpz_is_zero(fmpq_poly_numref(p) + i);
    return n;
  }
};
template <class S>
t_row flint_uni(const t_case& k, int repeats) {
  using F = t_flintuni<S>;
  t_row row;
  S base[1], a[1], b[1];
  F::init(base), F::init(a), F::init(b);
  auto build = [&](S* p, const char* s) {
    std::map<long, std::pair<long long, long long>> terms;
    each_term(text(s), [&](long long c, long long den, int var, int e) { terms[var < 0 ? 0 : e] = {c, den}; });
    for (auto it = terms.rbegin(); it != terms.rend(); ++it) F::set(p, it->first, it->second.first, it->second.second);
  };
  build(base, k.a);
  if (!k.power) {
    F::pow(a, base, k.na);
    S bb[1];
    F::init(bb);
    build(bb, k.b);
    F::pow(b, bb, k.nb);
    F::clear(bb);
  }
  auto mul = [&](S* r) {
    if (k.power) F::pow(r, base, k.na);
    else F::mul(r, a, b);
  };
  {
    t_riseprobe probe;
    probe.start();
    double t0 = now();
    S r[1];
    F::init(r);
    mul(r);
    double t1 = now();
    probe.stop(row.rise_mb, row.held_mb, row.faults);
    row.terms = F::length(r);
    double t2 = now();
    F::clear(r);
    double t3 = now();
    row.cold = (t1 - t0) + (t3 - t2);
    row.cold_free = t3 - t2;
  }
  std::vector<double> w;
  S r[1];
  F::init(r);
  mul(r);
  for (int i = 0; i < repeats; ++i) {
    double t0 = now();
    mul(r);
    w.push_back(now() - t0);
  }
  std::sort(w.begin(), w.end());
  row.warm = w[w.size() / 2];
  row.peak_mb = peak_mb();
  row.ok = true;
  F::clear(r), F::clear(base), F::clear(a), F::clear(b);
  return row;
}
t_row run_flint_poly(const t_case& k, int workers, int repeats) {
  mp_set_memory_functions(nullptr, nullptr, nullptr);
  flint_set_num_threads(workers);
  return k.fractions ? flint_uni<fmpq_poly_struct>(k, repeats) : flint_uni<fmpz_poly_struct>(k, repeats);
}
#endif

// Runs one side of a row in a fresh process (this program run again, so that
// its peak resident size is its own) and returns what it reports.
bool in_child(const char* side, const t_case& k, t_kind kind, bool dense, int workers, int repeats, t_row& out) {
  return bench_in_child({"polymul_bench", "--child", side, k.name, kKindName[kind], dense ? "1" : "0",
                         std::to_string(workers), std::to_string(repeats), g_zlk_termslab_hugepages ? "huge" : "nohuge"},
                        8, out);
}

// The child's side (zelk in the series polynomials z or in the leaf modes v, FLINT's
// fmpz_mpoly f or fmpz_poly p): polymul_bench --child z|v|f|p case kind dense workers repeats fd huge|nohuge
int child(char** argv) {
  const t_case* k = nullptr;
  for (const t_case& c : kCases)
    if (!strcmp(argv[3], c.name)) k = &c;
  if (!k) return 2;
  const t_kind kind = !strcmp(argv[4], "intmp") ? K_INTMP : K_DBL;
  g_zlk_termslab_hugepages = strcmp(argv[9], "nohuge") != 0;
  t_row r;
#ifdef ZELK_HAVE_FLINT
  if (!strcmp(argv[2], "v")) r = run_zelk_leaves(*k, kind, atoi(argv[5]) != 0, atoi(argv[6]), atoi(argv[7]));
  else if (!strcmp(argv[2], "p")) r = run_flint_poly(*k, atoi(argv[6]), atoi(argv[7]));
  else
  r = !strcmp(argv[2], "z") ? run_zelk(*k, kind, atoi(argv[5]) != 0, atoi(argv[6]), atoi(argv[7]))
                            : run_flint(*k, atoi(argv[6]), atoi(argv[7]));
#else
  r = run_zelk(*k, kind, atoi(argv[5]) != 0, atoi(argv[6]), atoi(argv[7]));
#endif
  const int fd = atoi(argv[8]);
  return write(fd, &r, sizeof r) == (ssize_t)sizeof r ? 0 : 1;
}


double loadavg() {
  double l[3] = {0, 0, 0};
  getloadavg(l, 3);
  return l[0];
}

void load(const char* when) {
  double l[3] = {0, 0, 0};
  getloadavg(l, 3);
  printf("# load %s: %.2f %.2f %.2f on %u cores\n", when, l[0], l[1], l[2], std::thread::hardware_concurrency());
}

// The processors the rows may run on (both sides of a pair inherit them), as
// ranges: the figures are only comparable when they are pinned.
void affinity() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return (void)printf("# processors: unknown\n");
  std::string s;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (!CPU_ISSET(c, &set)) continue;
    int e = c;
    while (e + 1 < CPU_SETSIZE && CPU_ISSET(e + 1, &set)) ++e;
    s += (s.empty() ? "" : ",") + std::to_string(c) + (e > c ? "-" + std::to_string(e) : "");
    c = e;
  }
  printf("# processors: %s (%d of %u)\n", s.c_str(), CPU_COUNT(&set), std::thread::hardware_concurrency());
}

// One line of the table; false when zelk's side failed or disagreed.
bool print_row(const char* name, const char* kind, const char* rep, int w, double l, const std::vector<t_row>& zs,
               const std::vector<t_row>& fs, bool zok, bool fok) {
  const t_row& z0 = zs[0];
  const bool good = zok && (!fok || z0.terms == fs[0].terms);
  printf("%-10s %-5s %-5s %2d %5.1f | %8.2f %8.2f %-18s | %8.2f %8.2f %-18s %6.2f | %7.1f %7.1f %-18s | %7.1f %7.1f %-18s %7.1f %7.1f %7.1f %6.0f %6.0f | %9ld %7ld %6ld %8.1e %-5s %s\n",
         name, kind, rep, w, l, 1e3 * bench_median_of(zs, &t_row::cold),
         fok ? 1e3 * bench_median_of(fs, &t_row::cold) : NAN, fok ? bench_spread_of(zs, fs, &t_row::cold).c_str() : "-",
         1e3 * bench_median_of(zs, &t_row::warm), fok ? 1e3 * bench_median_of(fs, &t_row::warm) : NAN,
         fok ? bench_spread_of(zs, fs, &t_row::warm).c_str() : "-", 1e3 * bench_median_of(zs, &t_row::warm_free),
         bench_median_of(zs, &t_row::peak_mb),
         fok ? bench_median_of(fs, &t_row::peak_mb) : NAN, fok ? bench_spread_of(zs, fs, &t_row::peak_mb).c_str() : "-",
         bench_median_of(zs, &t_row::rise_mb), fok ? bench_median_of(fs, &t_row::rise_mb) : NAN,
         fok ? bench_spread_of(zs, fs, &t_row::rise_mb).c_str() : "-", bench_median_of(zs, &t_row::held_mb),
         fok ? bench_median_of(fs, &t_row::held_mb) : NAN, bench_median_of(zs, &t_row::model_mb),
         bench_median_of(zs, &t_row::faults), fok ? bench_median_of(fs, &t_row::faults) : NAN, z0.terms, z0.exact, z0.ovf, z0.maxrel,
         good ? "ok" : "FAILED", z0.sums);
  fflush(stdout);
  return good;
}

// -e: zelk's warm products of a row in their order (medians over the runs),
// for whether repeating a product makes it slower.
bool g_each = false;
void print_each(const std::vector<t_row>& zs, int repeats) {
  printf("#   zelk's warm products in order (ms):");
  for (int i = 0; i < std::min(repeats, 8); ++i) {
    std::vector<double> v;
    for (const t_row& z : zs) v.push_back(z.each[i]);
    std::sort(v.begin(), v.end());
    printf(" %.2f", 1e3 * v[v.size() / 2]);
  }
  printf("\n");
  fflush(stdout);
}

// zelk's representations of series in the rows: the series polynomials,
// sparse or dense, and the modes whose leaves are numeric polynomials.
enum class t_rep { poly, polp, polpv, polyv };
const char* kRepName[] = {"POLY", "POLP", "POLPV", "POLYV"};

// The rows of the table, each run a pair of processes: zelk in its
// representation beside FLINT (fmpz_poly for one variable in the leaf modes,
// fmpz_mpoly otherwise). False when one failed.
bool table_rows(const std::vector<const t_case*>& cases, const std::vector<t_kind>& kinds,
                const std::vector<int>& workers, const std::vector<t_rep>& reps, int runs, int repeats) {
  bool allgood = true;
  for (const t_case* k : cases)
    for (t_kind kind : kinds)
      for (t_rep rep : reps)
        for (int w : workers) {
          if (k->fractions && kind == K_DBL) continue;
          const bool leaf = rep == t_rep::polpv || rep == t_rep::polyv;
          const bool dense = rep == t_rep::polp || rep == t_rep::polpv;
          const double l = loadavg();
          bool zok = true, fok = true;
          std::vector<t_row> zs, fs;
          for (int run = 0; run < runs; ++run) {
            t_row zr, fr;
            zok = in_child(leaf ? "v" : "z", *k, kind, dense, w, repeats, zr) && zr.ok && zok;
            zs.push_back(zr);
#ifdef ZELK_HAVE_FLINT
            fok = in_child(leaf && univariate(*k) ? "p" : "f", *k, kind, dense, w, repeats, fr) && fok;
            fs.push_back(fr);
#else
            fok = false;
#endif
          }
          allgood = print_row(k->name, kKindName[kind], kRepName[(int)rep], w, l, zs, fs, zok, fok) && allgood;
          if (g_each) print_each(zs, repeats);
        }
  return allgood;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 10 && !strcmp(argv[1], "--child")) return child(argv);
  std::vector<int> workers;
  std::vector<t_kind> kinds;
  std::vector<bool> reps;  // dense or not
  std::vector<bool> leafmodes;  // POLPV or POLYV: the rows of the leaf modes instead
  std::vector<const t_case*> cases;
  int repeats = 3, runs = 1;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "-w") && i + 1 < argc) {
      for (char* s = strtok(argv[++i], ","); s; s = strtok(nullptr, ",")) workers.push_back(atoi(s));
    } else if (!strcmp(argv[i], "-k") && i + 1 < argc) {
      for (char* s = strtok(argv[++i], ","); s; s = strtok(nullptr, ","))
        kinds.push_back(!strcmp(s, "intmp") ? K_INTMP : K_DBL);
    } else if (!strcmp(argv[i], "-m") && i + 1 < argc) {
      for (char* s = strtok(argv[++i], ","); s; s = strtok(nullptr, ",")) reps.push_back(!strcmp(s, "polp"));
    } else if (!strcmp(argv[i], "-v") && i + 1 < argc) {
      for (char* s = strtok(argv[++i], ","); s; s = strtok(nullptr, ",")) leafmodes.push_back(!strcmp(s, "polpv"));
    } else if (!strcmp(argv[i], "-e")) {
      g_each = true;
    } else if (!strcmp(argv[i], "-nohuge")) {
      g_zlk_termslab_hugepages = false;
    } else if (!strcmp(argv[i], "-n") && i + 1 < argc) {
      runs = std::max(1, atoi(argv[++i]));
    } else if (!strcmp(argv[i], "-r") && i + 1 < argc) {
      repeats = std::max(1, atoi(argv[++i]));
    } else {
      for (const t_case& k : kCases)
        if (!strcmp(argv[i], k.name)) cases.push_back(&k);
    }
  }
  if (workers.empty()) {
    const int all = (int)std::thread::hardware_concurrency();
    for (int w = 1; w < all; w *= 2) workers.push_back(w);
    workers.push_back(all);
  }
  if (cases.empty())
    for (const t_case& k : kCases) cases.push_back(&k);
  if (kinds.empty()) kinds = {K_DBL, K_INTMP};
  if (reps.empty()) reps = {false, true};
  load("at start");
  affinity();
  if (!g_zlk_termslab_hugepages) printf("# zelk's node blocks without huge pages\n");
  printf("# times in ms (medians of %d pair(s) of runs), product plus freeing of the result; ratios zelk/FLINT:\n", runs);
  printf("# median [least greatest] over the pairs; z free: the freeing in zelk's warm time; peak: resident MB of each\n");
  printf("# side's process; rise: what the first product adds to it at its height, held: what stays (MB)\n");
  printf("%-10s %-5s %-5s %2s %5s | %8s %8s %-18s | %8s %8s %-18s %6s | %7s %7s %-18s | %7s %7s %-18s %7s %7s %7s %6s %6s | %9s %7s %6s %8s %-5s %s\n", "case", "kind",
         "rep", "w", "load", "z cold", "F cold", "ratio", "z warm", "F warm", "ratio", "z free", "z peak", "F peak", "ratio", "z rise", "F rise", "ratio", "z held", "F held", "z model", "z flt", "F flt", "terms",
         "exact", "ovf", "maxrel", "check", "sums");
  std::vector<t_rep> rows;
  for (bool dense : reps) rows.push_back(dense ? t_rep::polp : t_rep::poly);
  if (!leafmodes.empty()) {
    // the leaf modes' rows instead, on their cases
    rows.clear();
    for (bool dense : leafmodes) rows.push_back(dense ? t_rep::polpv : t_rep::polyv);
    std::vector<const t_case*> leafcases;
    for (const t_case* k : cases)
      for (const char* n : kLeafCases)
        if (!strcmp(k->name, n)) leafcases.push_back(k);
    cases = leafcases;
  }
  const int status = table_rows(cases, kinds, workers, rows, runs, repeats) ? 0 : 1;
  load("at end");
  return status;
}
