// The gcd in several variables modulo p = 2^30 + 3, side by side with FLINT's
// nmod_mpoly_gcd: the gcd of f*(f+1) and f*(f+2), f = (1+x+y+z+t)^n, for
// n = 10, 15, 20 (rows n10, n15, n20). zelk goes through the gcd of the
// identifier type table on two values modulo p, as a script's gcd does, the
// result made and freed inside the timing. Each run of a row times zelk's
// first call, then zelk repeated on one worker and on every core, then FLINT
// (one thread); the ratios zelk/FLINT are taken per run and given as least,
// median and largest. Both gcds are checked equal to f made monic.
//
// With -side zelk or -side flint each row is computed once by that side
// alone, nothing timed inside, for an outside timer's whole-process time and
// peak memory (-cpu sets zelk's workers). -rows names the rows.
//
// The Fateman rows f10, f15, f20 take the same gcd over the integers (the
// result is f itself) in the numeric mode NUMRATMP, by the road of a script's
// gcd (for inputs of this size FLINT's gcd by Hensel lifting, the operands
// read from the series and the result made into one), beside FLINT's
// fmpz_mpoly_gcd, whose own choice of method it is, on one thread and on
// every core and GP's gcd (one process per row, gp -q, its own clock; the
// polynomials are made before its timing); every value is checked equal to f.
//
// Usage: gcd_bench [-n runs] [-side zelk|flint] [-cpu k] [-rows n10,n15,n20,f10,f15,f20]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "algebra/polintmod/polintmod.h"
#include "bench_clock.h"
#include "parallel/velta.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"
#include "language/interp/parse_entry.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/fmpz_mpoly.h>
#include <flint/nmod_mpoly.h>
#endif

namespace {

const unsigned int kPrime = 1073741827u;

std::vector<int> rows_of(const std::string& wanted, const char* prefix = "n") {
  std::vector<int> r;
  for (int n : {10, 15, 20})
    if (("," + wanted + ",").find("," + std::string(prefix) + std::to_string(n) + ",") != std::string::npos)
      r.push_back(n);
  return r;
}

// ---- zelk ----
t_idcommon* named(const char* name) {
  t_identificateur_syntaxe ids = zlk_idtables().lookup(t_cctx::getLocalCctx(), name);
  return zlk_ids2idc(ids);
}
// The value modulo p of an integer expression.
t_idpolintmod32* zelkvalue(t_cctx* ctx, const std::string& expr) {
  zelk(("zz__ = " + expr + "$").c_str());
  return t_idpolintmod32::convertfrom(ctx, named("zz__")->Vcopy(), true, kPrime);
}
struct t_zrow {
  t_idpolintmod32 *a = nullptr, *b = nullptr, *f = nullptr;
};
t_zrow zelkrow(t_cctx* ctx, int n) {
  const std::string f = "(1+x+y+z+t)^" + std::to_string(n);
  t_zrow r{zelkvalue(ctx, f + "*(" + f + "+1)"), zelkvalue(ctx, f + "*(" + f + "+2)"), zelkvalue(ctx, f)};
  t_idpolintmod_switchcctx<t_modscalar1<unsigned int> > scope(r.f->getmodp(), ctx);
  r.f->div_by_leading_coefnum();
  return r;
}
// The gcd, checked against f made monic when check.
bool zelk_gcd(t_cctx* ctx, const t_zrow& r, bool check) {
  t_idcommon* g = zlk_id_gcd(ctx, r.a, 0, r.b, 0);
  const bool ok = g && (!check || zlk_id_cmpeq<bool>(g, r.f));
  if (g) g->Vdelete();
  return ok;
}
void zelkfree(t_zrow& r) {
  r.a->Vdelete();
  r.b->Vdelete();
  r.f->Vdelete();
}

#ifdef ZELK_HAVE_FLINT
struct t_frow {
  nmod_mpoly_ctx_t ctx;
  nmod_mpoly_t a, b, f;
};
void flintrow(t_frow& r, int n) {
  nmod_mpoly_ctx_init(r.ctx, 4, ORD_LEX, kPrime);
  nmod_mpoly_init(r.a, r.ctx);
  nmod_mpoly_init(r.b, r.ctx);
  nmod_mpoly_init(r.f, r.ctx);
  const char* vars[] = {"x", "y", "z", "t"};
  nmod_mpoly_set_str_pretty(r.f, "1+x+y+z+t", vars, r.ctx);
  nmod_mpoly_pow_ui(r.f, r.f, (ulong)n, r.ctx);
  nmod_mpoly_t g;
  nmod_mpoly_init(g, r.ctx);
  nmod_mpoly_add_ui(g, r.f, 1, r.ctx);
  nmod_mpoly_mul(r.a, r.f, g, r.ctx);
  nmod_mpoly_add_ui(g, r.f, 2, r.ctx);
  nmod_mpoly_mul(r.b, r.f, g, r.ctx);
  nmod_mpoly_clear(g, r.ctx);
  nmod_mpoly_make_monic(r.f, r.f, r.ctx);
}
bool flint_gcd(t_frow& r, bool check) {
  nmod_mpoly_t g;
  nmod_mpoly_init(g, r.ctx);
  const bool ok = nmod_mpoly_gcd(g, r.a, r.b, r.ctx) && (!check || nmod_mpoly_equal(g, r.f, r.ctx));
  nmod_mpoly_clear(g, r.ctx);
  return ok;
}
void flintfree(t_frow& r) {
  nmod_mpoly_clear(r.a, r.ctx);
  nmod_mpoly_clear(r.b, r.ctx);
  nmod_mpoly_clear(r.f, r.ctx);
  nmod_mpoly_ctx_clear(r.ctx);
}
#endif

// ---- the Fateman gcd over the integers ----
struct t_zfrow {
  t_idcommon *a = nullptr, *b = nullptr, *f = nullptr;
};
t_zfrow zelkfateman(int n) {
  const std::string f = "(1+x+y+z+t)^" + std::to_string(n);
  zelk(("_modenum = NUMRATMP$ fa__ = " + f + "*(" + f + "+1)$ fb__ = " + f + "*(" + f + "+2)$ ff__ = " + f + "$")
           .c_str());
  return t_zfrow{named("fa__")->Vcopy(), named("fb__")->Vcopy(), named("ff__")->Vcopy()};
}
bool zelk_fateman(t_cctx* ctx, const t_zfrow& r, bool check) {
  t_idcommon* g = zlk_id_gcd(ctx, r.a, 0, r.b, 0);
  const bool ok = g && (!check || zlk_id_cmpeq<bool>(g, r.f));
  if (g) g->Vdelete();
  return ok;
}
void zelkfree(t_zfrow& r) {
  r.a->Vdelete();
  r.b->Vdelete();
  r.f->Vdelete();
}

#ifdef ZELK_HAVE_FLINT
struct t_ffrow {
  fmpz_mpoly_ctx_t ctx;
  fmpz_mpoly_t a, b, f;
};
void flintfateman(t_ffrow& r, int n) {
  fmpz_mpoly_ctx_init(r.ctx, 4, ORD_LEX);
  fmpz_mpoly_init(r.a, r.ctx);
  fmpz_mpoly_init(r.b, r.ctx);
  fmpz_mpoly_init(r.f, r.ctx);
  const char* vars[] = {"x", "y", "z", "t"};
  fmpz_mpoly_set_str_pretty(r.f, "1+x+y+z+t", vars, r.ctx);
  fmpz_mpoly_pow_ui(r.f, r.f, (ulong)n, r.ctx);
  fmpz_mpoly_t g;
  fmpz_mpoly_init(g, r.ctx);
  fmpz_mpoly_add_ui(g, r.f, 1, r.ctx);
  fmpz_mpoly_mul(r.a, r.f, g, r.ctx);
  fmpz_mpoly_add_ui(g, r.f, 2, r.ctx);
  fmpz_mpoly_mul(r.b, r.f, g, r.ctx);
  fmpz_mpoly_clear(g, r.ctx);
}
bool flint_fateman(t_ffrow& r, bool check, bool hensel = false) {
  fmpz_mpoly_t g;
  fmpz_mpoly_init(g, r.ctx);
  const bool ok = (hensel ? fmpz_mpoly_gcd_hensel(g, r.a, r.b, r.ctx) : fmpz_mpoly_gcd(g, r.a, r.b, r.ctx)) &&
                  (!check || fmpz_mpoly_equal(g, r.f, r.ctx));
  fmpz_mpoly_clear(g, r.ctx);
  return ok;
}
void flintfree(t_ffrow& r) {
  fmpz_mpoly_clear(r.a, r.ctx);
  fmpz_mpoly_clear(r.b, r.ctx);
  fmpz_mpoly_clear(r.f, r.ctx);
  fmpz_mpoly_ctx_clear(r.ctx);
}
#endif

// GP's seconds for runs gcds of the row (its first run first), empty when gp
// fails or its gcd is not f.
std::vector<double> gp_fateman(int n, int runs) {
  std::vector<double> t;
  // the stack's limit on a line of its own: gp reads a default there
  const std::string script = "f = (1+x+y+z+t)^" + std::to_string(n) + "; a = f*(f+1); b = f*(f+2); for (k = 1, " +
                             std::to_string(runs) +
                             ", t0 = getabstime(); g = gcd(a, b); print(getabstime() - t0); if (g != f && g != -f, "
                             "print(\"DIFFERENT\")));";
  const std::string command =
      "printf '%s\\n%s\\n' 'default(parisizemax, 4000000000)' '" + script + "' | gp -q -f 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return t;
  char line[128];
  bool ok = true;
  while (fgets(line, sizeof line, p)) {
    if (!strncmp(line, "DIFFERENT", 9)) ok = false;
    else t.push_back(atof(line) / 1e3);
  }
  if (pclose(p) != 0 || !ok || (int)t.size() != runs) t.clear();
  return t;
}

int fateman_rows(t_cctx* ctx, const std::string& rows, int runs) {
  const int all = VELTA_getmaxavailablecpu(), saved = zlk_get_gcpu();
  printf("# Fateman gcd of f(f+1), f(f+2) over Z, f = (1+x+y+z+t)^n: zelk (1 worker, %d workers), GP (1 thread), "
         "FLINT fmpz_mpoly_gcd (1 thread, %d threads) and its Hensel lifting alone (hensel, 1 thread), %d runs\n",
         all, all, runs);
  printf("  %-5s %9s %9s %9s %9s %9s %9s %9s  %-25s  %-25s  %-25s  %-25s %6s %s\n", "row", "first(ms)", "zelk(ms)",
         "zelk/all", "gp", "flint", "flint/all", "hensel", "zelk/gp min med max", "zelk/flint min med max",
         "zelk/hensel min med max", "all/flintall min med max", "load", "check");
  bool allok = true;
  for (int n : rows_of(rows, "f")) {
    t_zfrow zr = zelkfateman(n);
    std::vector<double> tz, tza, tf, tfa, th;
    double first = 0;
    zlk_set_gcpu(1);
    double t0 = bench_now();
    bool ok = zelk_fateman(ctx, zr, true);
    first = bench_now() - t0;
    const std::vector<double> tg = gp_fateman(n, runs);
    ok = ok && !tg.empty();
#ifdef ZELK_HAVE_FLINT
    t_ffrow fr;
    flintfateman(fr, n);
    ok = flint_fateman(fr, true) && flint_fateman(fr, true, true) && ok;
#endif
    for (int k = 0; k < runs; ++k) {
      zlk_set_gcpu(1);
      t0 = bench_now();
      zelk_fateman(ctx, zr, false);
      tz.push_back(bench_now() - t0);
      zlk_set_gcpu(all);
      if (k == 0) ok = zelk_fateman(ctx, zr, true) && ok;
      t0 = bench_now();
      zelk_fateman(ctx, zr, false);
      tza.push_back(bench_now() - t0);
#ifdef ZELK_HAVE_FLINT
      flint_set_num_threads(1);
      t0 = bench_now();
      flint_fateman(fr, false);
      tf.push_back(bench_now() - t0);
      flint_set_num_threads(all);
      t0 = bench_now();
      flint_fateman(fr, false);
      tfa.push_back(bench_now() - t0);
      flint_set_num_threads(1);
      t0 = bench_now();
      flint_fateman(fr, false, true);
      th.push_back(bench_now() - t0);
#endif
    }
#ifdef ZELK_HAVE_FLINT
    flintfree(fr);
#endif
    zelkfree(zr);
    printf("  f%-4d %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f  %-25s  %-25s  %-25s  %-25s %6.1f %s\n", n,
           1e3 * first, 1e3 * bench_median(tz), 1e3 * bench_median(tza), 1e3 * bench_median(tg),
           1e3 * bench_median(tf), 1e3 * bench_median(tfa), 1e3 * bench_median(th), bench_ratios(tz, tg).c_str(),
           bench_ratios(tz, tf).c_str(), bench_ratios(tz, th).c_str(), bench_ratios(tza, tfa).c_str(),
           bench_loadavg(), ok ? "equal" : "DIFFERENT");
    fflush(stdout);
    allok = allok && ok;
  }
  zlk_set_gcpu(saved);
  return allok ? 0 : 1;
}

t_cctx* start() {
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  t_cctx* ctx = zelk_init(1, 0);
  if (ctx) zelk("_modenum = NUMRATMP$ t__ = x + y + z + t$");
  return ctx;
}

int oneside(const char* side, const std::string& rows, int cpu) {
  const bool zelk = !strcmp(side, "zelk");
  t_cctx* ctx = nullptr;
  if (zelk && !(ctx = start())) return 1;
  if (zelk && cpu > 0) zlk_set_gcpu(cpu);
  bool ok = true;
  for (int n : rows_of(rows)) {
    if (zelk) {
      t_zrow r = zelkrow(ctx, n);
      ok = zelk_gcd(ctx, r, true) && ok;
      zelkfree(r);
    } else {
#ifdef ZELK_HAVE_FLINT
      t_frow r;
      flintrow(r, n);
      ok = flint_gcd(r, true) && ok;
      flintfree(r);
#else
      return 2;
#endif
    }
    printf("n%d: %s\n", n, ok ? "equal" : "DIFFERENT");
  }
  for (int n : rows_of(rows, "f")) {
    if (zelk) {
      t_zfrow r = zelkfateman(n);
      ok = zelk_fateman(ctx, r, true) && ok;
      zelkfree(r);
    } else {
#ifdef ZELK_HAVE_FLINT
      if (cpu > 0) flint_set_num_threads(cpu);
      t_ffrow r;
      flintfateman(r, n);
      ok = flint_fateman(r, true) && ok;
      flintfree(r);
#else
      return 2;
#endif
    }
    printf("f%d: %s\n", n, ok ? "equal" : "DIFFERENT");
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const t_bench_args args = bench_args(argc, argv, "n10,n15,n20,f10,f15,f20");
  const int runs = args.runs, cpu = args.cpu;
  const char* side = args.side;
  const std::string rows = args.rows;
  if (strcmp(side, "all")) return oneside(side, rows, cpu);
  t_cctx* ctx = start();
  if (!ctx) return 1;
  const int all = VELTA_getmaxavailablecpu(), saved = zlk_get_gcpu();
  if (!rows_of(rows).empty()) printf("# gcd of f(f+1), f(f+2) mod 2^30+3, f = (1+x+y+z+t)^n: zelk (1 worker, %d workers), FLINT (1 thread), "
         "%d runs\n", all, runs);
  if (!rows_of(rows).empty()) printf("  %-5s %10s %10s %10s %10s  %-25s  %-25s %6s %s\n", "row", "first(ms)", "zelk(ms)", "zelk/all", "flint",
         "zelk/flint min med max", "all/flint min med max", "load", "check");
  for (int n : rows_of(rows)) {
    t_zrow zr = zelkrow(ctx, n);
    std::vector<double> tz, tza, tf;
    double first = 0;
    bool ok = true;
#ifdef ZELK_HAVE_FLINT
    t_frow fr;
    flintrow(fr, n);
#endif
    for (int k = 0; k < runs; ++k) {
      zlk_set_gcpu(1);
      if (k == 0) {
        const double t0 = bench_now();
        ok = zelk_gcd(ctx, zr, false);
        first = bench_now() - t0;
        ok = zelk_gcd(ctx, zr, true) && ok;
      }
      tz.push_back(bench_timeit([&] { zelk_gcd(ctx, zr, false); }));
      zlk_set_gcpu(all);
      if (k == 0) ok = zelk_gcd(ctx, zr, true) && ok;
      tza.push_back(bench_timeit([&] { zelk_gcd(ctx, zr, false); }));
      zlk_set_gcpu(1);
#ifdef ZELK_HAVE_FLINT
      if (k == 0) ok = flint_gcd(fr, true) && ok;
      tf.push_back(bench_timeit([&] { flint_gcd(fr, false); }));
#endif
    }
#ifdef ZELK_HAVE_FLINT
    flintfree(fr);
#endif
    zelkfree(zr);
    printf("  n%-4d %10.1f %10.1f %10.1f %10.1f  %-25s  %-25s %6.1f %s\n", n, 1e3 * first, 1e3 * bench_median(tz),
           1e3 * bench_median(tza), tf.empty() ? 0.0 : 1e3 * bench_median(tf), bench_ratios(tz, tf).c_str(),
           bench_ratios(tza, tf).c_str(), bench_loadavg(), ok ? "equal" : "DIFFERENT");
    fflush(stdout);
  }
  zlk_set_gcpu(saved);
  return fateman_rows(ctx, rows, runs);
}
