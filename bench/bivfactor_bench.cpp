// Factorization in two variables modulo p = 1000003, side by side with
// FLINT's nmod_mpoly_factor: the product of k random dense cubics in x and y
// (total degree 3, all ten coefficients non-zero) for k = 3, 4, 6, 7 (rows
// c3, c4, c6, c7; c10 on demand). zelk goes through the value's own
// factorization, as a script's coef_factor does: the arrays made and freed
// inside the timing, its trace written to /dev/null. Each run of a row times
// zelk's first call, then zelk repeated on one worker and on every core, then
// FLINT (one thread); the ratios zelk/FLINT are taken per run and given as
// least, median and largest. zelk's factors, made monic, are checked against
// FLINT's (as multisets of factor and multiplicity), and those of one worker
// against those of every core.
//
// With -side zelk or -side flint each row is computed once by that side
// alone, nothing timed inside, for an outside timer's whole-process time and
// peak memory (-cpu sets zelk's workers); -side series times once, on one
// worker, the same factorization with the lifting and recombination of the
// series operations, checked against the dense form's factors. -rows names
// the rows.
//
// Usage: bivfactor_bench [-n runs] [-side zelk|flint|series] [-cpu k] [-rows c3,c4,c6,c7]
// Pin it (taskset -c 2 bivfactor_bench): every side runs there.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "algebra/polintmod/polintmod.h"
#include "algebra/polintmod/polintmod_bivdense.h"
#include "algebra/polintmod/polintmod_bivfactor.h"
#include "bench_clock.h"
#include "numeric/arrays/arrays.h"
#include "parallel/velta.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "startup/zlk_startup.h"
#include "language/interp/parse_entry.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/nmod_mpoly.h>
#include <flint/nmod_mpoly_factor.h>
#endif

namespace {

const unsigned int kPrime = 1000003u;
typedef t_idpolintmod32 V;

struct t_row {
  std::string name;
  std::string poly;  // the product, as both sides read it
};
std::vector<t_row> rows_of(const std::string& wanted) {
  std::vector<t_row> rows;
  std::mt19937_64 g(2026);
  for (int k : {3, 4, 6, 7, 10}) {
    std::string f;
    for (int m = 0; m < k; ++m) {
      std::string s;
      for (int i = 0; i <= 3; ++i)
        for (int j = 0; i + j <= 3; ++j)
          s += (s.empty() ? "" : "+") + std::to_string(1 + g() % (kPrime - 1)) + "*x^" + std::to_string(i) + "*y^" +
               std::to_string(j);
      f += (m ? "*(" : "(") + s + ")";
    }
    std::string name = std::to_string(k);
    name.insert(0, "c");
    if (("," + wanted + ",").find("," + name + ",") != std::string::npos) rows.push_back({name, f});
  }
  return rows;
}

// ---- zelk ----
t_idcommon* named(const char* name) {
  t_identificateur_syntaxe ids = zlk_idtables().lookup(t_cctx::getLocalCctx(), name);
  return zlk_ids2idc(ids);
}
V* zelkvalue(t_cctx* ctx, const std::string& expr) {
  zelk(("zz__ = " + expr + "$").c_str());
  return V::convertfrom(ctx, named("zz__")->Vcopy(), true, kPrime);
}
// The factors and multiplicities as dense arrays (x, y the value's first and
// second variables); the count of factors, -1 when the factorization fails.
struct t_zfactors {
  std::vector<bivdense::t_bpol> f;
  std::vector<int> e;
};
int zelk_factor(t_cctx* ctx, const V& v, t_zfactors* keep) {
  t_idcommon *fa = nullptr, *mu = nullptr;
  v.Vfactorize(ctx, fa, mu);
  int n = -1;
  if (fa && mu) {
    const t_tableau* F = static_cast<const t_tableau*>(fa);
    const t_tableau* E = static_cast<const t_tableau*>(mu);
    n = (int)F->getSize();
    if (keep) {
      const t_serie* s = static_cast<const t_serie*>(v.getid_const());
      for (int32_t i = 0; i < F->getSize(); ++i) {
        bivdense::t_bpol d;
        if (!V::issametype(F->getid(i)) ||
            !bivdense::from_polintmod(*V::cast_const(F->getid(i)), s->getvar(1), s->getvar(2), d))
          return -1;
        keep->f.push_back(std::move(d));
        keep->e.push_back(E->getid(i)->Vgetinteger());
      }
    }
  }
  if (fa) fa->Vdelete();
  if (mu) mu->Vdelete();
  return n;
}

#ifdef ZELK_HAVE_FLINT
struct t_frow {
  nmod_mpoly_ctx_t ctx;
  nmod_mpoly_t f;
};
void flintrow(t_frow& r, const std::string& poly) {
  nmod_mpoly_ctx_init(r.ctx, 2, ORD_LEX, kPrime);
  nmod_mpoly_init(r.f, r.ctx);
  const char* vars[] = {"x", "y"};
  nmod_mpoly_set_str_pretty(r.f, poly.c_str(), vars, r.ctx);
}
void flintfree(t_frow& r) {
  nmod_mpoly_clear(r.f, r.ctx);
  nmod_mpoly_ctx_clear(r.ctx);
}
int flint_factor(t_frow& r, bool check, const t_zfactors* z) {
  nmod_mpoly_factor_t fac;
  nmod_mpoly_factor_init(fac, r.ctx);
  int n = nmod_mpoly_factor(fac, r.f, r.ctx) ? (int)fac->num : -1;
  if (check && n >= 0) {
    // every factor of zelk's that is not a number, made monic, once among FLINT's
    std::vector<char> used((size_t)fac->num, 0);
    int matched = 0;
    for (size_t i = 0; i < z->f.size(); ++i) {
      const bivdense::t_bpol& d = z->f[i];
      nmod_mpoly_t g;
      nmod_mpoly_init(g, r.ctx);
      for (int a = 0; a <= d.nx; ++a)
        for (int b = 0; b < d.K; ++b)
          if (d.row(a)[b]) {
            ulong ex[2] = {(ulong)a, (ulong)b};
            nmod_mpoly_set_coeff_ui_ui(g, d.row(a)[b], ex, r.ctx);
          }
      if (nmod_mpoly_is_ui(g, r.ctx)) {
        nmod_mpoly_clear(g, r.ctx);
        continue;
      }
      nmod_mpoly_make_monic(g, g, r.ctx);
      for (slong k = 0; k < fac->num; ++k)
        if (!used[(size_t)k] && fmpz_equal_si(fac->exp + k, z->e[i]) && nmod_mpoly_equal(g, fac->poly + k, r.ctx)) {
          used[(size_t)k] = 1;
          ++matched;
          break;
        }
      nmod_mpoly_clear(g, r.ctx);
    }
    if (matched != fac->num) n = -2;
  }
  nmod_mpoly_factor_clear(fac, r.ctx);
  return n;
}
#endif

// The series form beside the dense one, once each on one worker.
int series_side(t_cctx* ctx, const std::string& rows) {
  typedef t_modscalar1<unsigned int> M;
  zlk_set_gcpu(1);
  printf("  %-4s %12s %12s %s\n", "row", "dense(ms)", "series(ms)", "check");
  for (const t_row& r : rows_of(rows)) {
    V* v = zelkvalue(ctx, r.poly);
    const t_serie* s = static_cast<const t_serie*>(v->getid_const());
    std::vector<t_bivfactor<M> > out[2];
    double t[2];
    bool ok = true;
    {
      t_idpolintmod_switchcctx<M> scope(v->getmodp(), ctx);
      const t_bivlifting how[2] = {t_bivlifting::dense, t_bivlifting::series};
      for (int k = 0; k < 2; ++k) {
        const double t0 = bench_now();
        ok = factorize_bivariate_algo_15_22(*v, s->getvar(1), s->getvar(2), out[k], how[k]) && ok;
        t[k] = bench_now() - t0;
      }
      ok = ok && out[0].size() == out[1].size();
      for (size_t i = 0; ok && i < out[0].size(); ++i)
        ok = zlk_id_cmpeq<bool>(&out[0][i].first, &out[1][i].first) && out[0][i].second == out[1][i].second;
    }
    v->Vdelete();
    printf("  %-4s %12.2f %12.2f %s\n", r.name.c_str(), 1e3 * t[0], 1e3 * t[1], ok ? "equal" : "DIFFERENT");
    fflush(stdout);
  }
  return 0;
}

int oneside(const char* side, const std::string& rows, int cpu) {
  const bool series = !strcmp(side, "series");
  const bool zelkside = series || !strcmp(side, "zelk"), flint = !strcmp(side, "flint");
  t_cctx* ctx = nullptr;
  if (zelkside) {
    setenv("HOME", "/tmp", 1);
    zlk_findzelkdir(nullptr);
    if (!(ctx = zelk_init(1, 0))) return 1;
    zelk("_modenum = NUMRATMP$ x$ y$");
    if (cpu > 0) zlk_set_gcpu(cpu);
    FILE* sink = fopen("/dev/null", "w");
    if (sink) zlk_setstdout(sink);
  }
  if (series) return series_side(ctx, rows);
  for (const t_row& r : rows_of(rows)) {
    if (zelkside) {
      V* v = zelkvalue(ctx, r.poly);
      printf("%s: %d factors\n", r.name.c_str(), zelk_factor(ctx, *v, nullptr));
      v->Vdelete();
    }
#ifdef ZELK_HAVE_FLINT
    if (flint) {
      t_frow f;
      flintrow(f, r.poly);
      printf("%s: %d factors\n", r.name.c_str(), flint_factor(f, false, nullptr));
      flintfree(f);
    }
#endif
  }
#ifndef ZELK_HAVE_FLINT
  if (flint) return 2;
#endif
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7, cpu = 0;
  const char* side = "all";
  std::string rows = "c3,c4,c6,c7";
  for (int i = 1; i < argc; ++i)
    if (!strcmp(argv[i], "-n") && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
    else if (!strcmp(argv[i], "-side") && i + 1 < argc) side = argv[++i];
    else if (!strcmp(argv[i], "-rows") && i + 1 < argc) rows = argv[++i];
    else if (!strcmp(argv[i], "-cpu") && i + 1 < argc) cpu = atoi(argv[++i]);
  if (strcmp(side, "all")) return oneside(side, rows, cpu);
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  t_cctx* ctx = zelk_init(1, 0);
  if (!ctx) return 1;
  zelk("_modenum = NUMRATMP$ x$ y$");
  // the trace of the factorization goes nowhere, as the figures do not
  FILE* sink = fopen("/dev/null", "w");
  if (sink) zlk_setstdout(sink);
  const int all = VELTA_getmaxavailablecpu(), saved = zlk_get_gcpu();
  printf("# bivariate factorization mod %u of k cubics: zelk (1 worker, %d workers), FLINT nmod_mpoly_factor "
         "(1 thread), %d runs\n", kPrime, all, runs);
  printf("  %-4s %9s %9s %9s %9s %9s  %-25s %6s %s\n", "row", "first(ms)", "zelk(ms)", "zelk/all", "flint1st",
         "flint", "zelk/flint min med max", "load", "check");
  for (const t_row& r : rows_of(rows)) {
    V* v = zelkvalue(ctx, r.poly);
    std::vector<double> tz, tza, tf;
    double first = 0, ffirst = 0;
    bool ok = true;
#ifdef ZELK_HAVE_FLINT
    t_frow fr;
    flintrow(fr, r.poly);
#endif
    for (int k = 0; k < runs; ++k) {
      zlk_set_gcpu(1);
      if (k == 0) {
        const double t0 = bench_now();
        zelk_factor(ctx, *v, nullptr);
        first = bench_now() - t0;
#ifdef ZELK_HAVE_FLINT
        const double t1 = bench_now();
        flint_factor(fr, false, nullptr);
        ffirst = bench_now() - t1;
#endif
      }
      tz.push_back(bench_timeit([&] { zelk_factor(ctx, *v, nullptr); }));
      zlk_set_gcpu(all);
      tza.push_back(bench_timeit([&] { zelk_factor(ctx, *v, nullptr); }));
      zlk_set_gcpu(1);
#ifdef ZELK_HAVE_FLINT
      tf.push_back(bench_timeit([&] { flint_factor(fr, false, nullptr); }));
#endif
      if (k == 0) {
        t_zfactors one, every;
        ok = zelk_factor(ctx, *v, &one) > 0;
        zlk_set_gcpu(all);
        ok = ok && zelk_factor(ctx, *v, &every) > 0 && one.f == every.f && one.e == every.e;
        zlk_set_gcpu(1);
#ifdef ZELK_HAVE_FLINT
        ok = ok && flint_factor(fr, true, &one) > 0;
#endif
      }
    }
#ifdef ZELK_HAVE_FLINT
    flintfree(fr);
#endif
    v->Vdelete();
    printf("  %-4s %9.2f %9.2f %9.2f %9.2f %9.2f  %-25s %6.1f %s\n", r.name.c_str(), 1e3 * first,
            1e3 * bench_median(tz), 1e3 * bench_median(tza), 1e3 * ffirst, tf.empty() ? 0.0 : 1e3 * bench_median(tf),
            bench_ratios(tz, tf).c_str(), bench_loadavg(), ok ? "equal" : "DIFFERENT");
    fflush(stdout);
  }
  zlk_set_gcpu(saved);
  return 0;
}
