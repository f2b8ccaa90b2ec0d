// The reduction of a rational fraction in several variables over the integers,
// side by side with FLINT: (p*q)/(p*r) with p, q, r dense in x, y, z of total
// degree d (every monomial of degree at most d, coefficients in -50..50 from
// a fixed generator that fraction_gcd_vs_sympy.py shares). zelk reduces the
// pair as the normal form of fractions does (the gcd step of the fraction
// kind, in NUMRATMP, the parts copied inside the timing); FLINT computes
// fmpz_mpoly_gcd and divides both parts by it (fmpz_mpoly_divides), one
// thread. Each run times zelk's first call, then zelk repeated on one worker
// and on every core, then FLINT; the ratios zelk/FLINT are taken per run and
// given as least, median and largest. Both reduced pairs are checked to be
// q and r up to one sign.
//
// With -side zelk or -side flint the row is computed once by that side alone,
// nothing timed inside, for an outside timer's whole-process time and peak
// memory (-cpu sets zelk's workers).
//
// Usage: fraction_gcd_bench [-n runs] [-d degree] [-side zelk|flint] [-cpu k]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "bench_clock.h"
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "language/interp/parse_entry.h"
#include "parallel/velta.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/fractions/fractions.h"
#include "series/values/values.h"
#include "startup/zlk_startup.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/fmpz_mpoly.h>
#endif

namespace {

// The three polynomials as text, one stream of coefficients for all of them.
std::vector<std::string> polynomials(int d) {
  uint64_t state = 12345;
  std::vector<std::string> r;
  for (int n = 0; n < 3; ++n) {
    std::string s;
    for (int i = 0; i <= d; ++i)
      for (int j = 0; j <= d - i; ++j)
        for (int k = 0; k <= d - i - j; ++k) {
          state = state * 6364136223846793005ull + 1442695040888963407ull;
          const int c = int((state >> 33) % 101) - 50;
          if (c == 0) continue;
          char term[64];
          snprintf(term, sizeof term, "%c%d*x^%d*y^%d*z^%d", c < 0 ? '-' : '+', std::abs(c), i, j, k);
          s += term;
        }
    r.push_back(s);
  }
  return r;
}

// ---- zelk ----
const coef& valueof(const char* name) {
  t_identificateur_syntaxe ids = zlk_idtables().lookup(t_cctx::getLocalCctx(), name);
  return static_cast<const t_serie*>(zlk_ids2idc(ids))->getcoef();
}
struct t_zrow {
  const coef *n, *d, *q, *r;
};
t_zrow zelkrow(int d) {
  const std::vector<std::string> p = polynomials(d);
  zelk(("P__ = " + p[0] + "$ Q__ = " + p[1] + "$ R__ = " + p[2] + "$ N__ = P__*Q__$ D__ = P__*R__$").c_str());
  return {&valueof("N__"), &valueof("D__"), &valueof("Q__"), &valueof("R__")};
}
// The reduced pair, checked to be (q, r) or (-q, -r) when check.
bool zelk_reduce(t_cctx* ctx, const t_zrow& z, bool check) {
  coef a = copycoef(*z.n), b = copycoef(*z.d);
  coef_polgcd(ctx, &a, &b);
  bool ok = true;
  if (check) {
    // -q and -r: both sums vanish
    coef sa = zlk_addcoef(ctx, a, 1, *z.q, 1), sb = zlk_addcoef(ctx, b, 1, *z.r, 1);
    ok = (egal_t_coef(a, *z.q) && egal_t_coef(b, *z.r)) || (zlk_iszero(sa) && zlk_iszero(sb));
    annulcoef(&sa);
    annulcoef(&sb);
  }
  annulcoef(&a);
  annulcoef(&b);
  return ok;
}

#ifdef ZELK_HAVE_FLINT
struct t_frow {
  fmpz_mpoly_ctx_t ctx;
  fmpz_mpoly_t n, d, q, r;
};
void flintrow(t_frow& f, int d) {
  const std::vector<std::string> p = polynomials(d);
  const char* vars[] = {"x", "y", "z"};
  fmpz_mpoly_ctx_init(f.ctx, 3, ORD_LEX);
  fmpz_mpoly_t pp;
  for (auto* m : {&f.n, &f.d, &f.q, &f.r, &pp}) fmpz_mpoly_init(*m, f.ctx);
  fmpz_mpoly_set_str_pretty(pp, p[0].c_str(), vars, f.ctx);
  fmpz_mpoly_set_str_pretty(f.q, p[1].c_str(), vars, f.ctx);
  fmpz_mpoly_set_str_pretty(f.r, p[2].c_str(), vars, f.ctx);
  fmpz_mpoly_mul(f.n, pp, f.q, f.ctx);
  fmpz_mpoly_mul(f.d, pp, f.r, f.ctx);
  fmpz_mpoly_clear(pp, f.ctx);
}
// The gcd and both exact quotients; checked as zelk's.
bool flint_reduce(t_frow& f, bool check) {
  fmpz_mpoly_t g, a, b;
  fmpz_mpoly_init(g, f.ctx);
  fmpz_mpoly_init(a, f.ctx);
  fmpz_mpoly_init(b, f.ctx);
  bool ok = fmpz_mpoly_gcd(g, f.n, f.d, f.ctx) && fmpz_mpoly_divides(a, f.n, g, f.ctx) &&
            fmpz_mpoly_divides(b, f.d, g, f.ctx);
  if (ok && check) {
    const bool same = fmpz_mpoly_equal(a, f.q, f.ctx) && fmpz_mpoly_equal(b, f.r, f.ctx);
    fmpz_mpoly_neg(a, a, f.ctx);
    fmpz_mpoly_neg(b, b, f.ctx);
    ok = same || (fmpz_mpoly_equal(a, f.q, f.ctx) && fmpz_mpoly_equal(b, f.r, f.ctx));
  }
  fmpz_mpoly_clear(g, f.ctx);
  fmpz_mpoly_clear(a, f.ctx);
  fmpz_mpoly_clear(b, f.ctx);
  return ok;
}
void flintfree(t_frow& f) {
  for (auto* m : {&f.n, &f.d, &f.q, &f.r}) fmpz_mpoly_clear(*m, f.ctx);
  fmpz_mpoly_ctx_clear(f.ctx);
}
#endif

t_cctx* start() {
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  t_cctx* ctx = zelk_init(1, 0);
  if (ctx) zelk("_modenum = NUMRATMP$");
  return ctx;
}

int oneside(const char* side, int d, int cpu) {
  bool ok;
  if (!strcmp(side, "zelk")) {
    t_cctx* ctx = start();
    if (!ctx) return 1;
    if (cpu > 0) zlk_set_gcpu(cpu);
    ok = zelk_reduce(ctx, zelkrow(d), true);
  } else {
#ifdef ZELK_HAVE_FLINT
    t_frow f;
    flintrow(f, d);
    ok = flint_reduce(f, true);
    flintfree(f);
#else
    return 2;
#endif
  }
  printf("d%d: %s\n", d, ok ? "reduced" : "WRONG");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5, cpu = 0, d = 10;
  const char* side = "all";
  for (int i = 1; i < argc; ++i)
    if (!strcmp(argv[i], "-n") && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
    else if (!strcmp(argv[i], "-d") && i + 1 < argc) d = std::clamp(atoi(argv[++i]), 1, 40);
    else if (!strcmp(argv[i], "-side") && i + 1 < argc) side = argv[++i];
    else if (!strcmp(argv[i], "-cpu") && i + 1 < argc) cpu = atoi(argv[++i]);
  if (strcmp(side, "all")) return oneside(side, d, cpu);
  t_cctx* ctx = start();
  if (!ctx) return 1;
  const int all = VELTA_getmaxavailablecpu(), saved = zlk_get_gcpu();
  printf("# reduction of (p*q)/(p*r), p, q, r dense in x, y, z of total degree %d: zelk (1 worker, %d workers), "
         "FLINT gcd + divides (1 thread), %d runs\n", d, all, runs);
  printf("  %-5s %10s %10s %10s %10s  %-25s  %-25s %6s %s\n", "row", "first(ms)", "zelk(ms)", "zelk/all", "flint",
         "zelk/flint min med max", "all/flint min med max", "load", "check");
  const t_zrow z = zelkrow(d);
  std::vector<double> tz, tza, tf;
  double first = 0;
  bool ok = true;
#ifdef ZELK_HAVE_FLINT
  t_frow f;
  flintrow(f, d);
#endif
  for (int k = 0; k < runs; ++k) {
    zlk_set_gcpu(1);
    if (k == 0) {
      const double t0 = bench_now();
      zelk_reduce(ctx, z, false);
      first = bench_now() - t0;
      ok = zelk_reduce(ctx, z, true);
    }
    tz.push_back(bench_timeit([&] { zelk_reduce(ctx, z, false); }));
    zlk_set_gcpu(all);
    if (k == 0) ok = zelk_reduce(ctx, z, true) && ok;
    tza.push_back(bench_timeit([&] { zelk_reduce(ctx, z, false); }));
    zlk_set_gcpu(1);
#ifdef ZELK_HAVE_FLINT
    if (k == 0) ok = flint_reduce(f, true) && ok;
    tf.push_back(bench_timeit([&] { flint_reduce(f, false); }));
#endif
  }
#ifdef ZELK_HAVE_FLINT
  flintfree(f);
#endif
  printf("  d%-4d %10.1f %10.1f %10.1f %10.1f  %-25s  %-25s %6.1f %s\n", d, 1e3 * first, 1e3 * bench_median(tz),
         1e3 * bench_median(tza), tf.empty() ? 0.0 : 1e3 * bench_median(tf), bench_ratios(tz, tf).c_str(),
         bench_ratios(tza, tf).c_str(), bench_loadavg(), ok ? "reduced" : "WRONG");
  zlk_set_gcpu(saved);
  return ok ? 0 : 1;
}
