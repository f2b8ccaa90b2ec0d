// Factorization of univariate integer polynomials, side by side with FLINT
// (fmpz_poly_factor) and PARI/GP (factor), the same polynomials on all sides:
//   prod100     4 random dense factors of degree 25, coefficients <= 1000
//   prod250     5 factors of degree 50
//   prod500     5 factors of degree 100
//   irr500      a random dense polynomial of degree 500 (irreducible)
//   cyclo500    x^500 - 1 (12 cyclotomic factors)
//   sd32        the Swinnerton-Dyer polynomial of sqrt 2, 3, 5, 7, 11 (degree
//               32; 16 quadratic factors modulo every prime)
//   sd64        the same with sqrt 13 too (degree 64)
//   irr200      a random dense polynomial of degree 200 (irreducible)
//   prod200     4 random dense factors of degree 50
//   sd16x3      the product of the Swinnerton-Dyer polynomials of sqrt
//               {2, 3, 5, 7}, {2, 3, 5, 11} and {2, 3, 7, 11} (degree 48)
// zelk goes through the factorization entry of kind 27, as a script's
// factorization will: arrays made and freed inside the timing. Each run of a
// row times zelk's first call and FLINT's (zelk calls FLINT's factorization
// itself, so FLINT's first call in the same process is no longer cold: the
// -side runs below give cold whole processes), then zelk repeated on one
// worker and on every core, then FLINT, then gp (a process of its own with
// one thread, timing its own calls over at least 200 ms: its clock counts
// milliseconds); the ratios zelk/FLINT and zelk/gp are taken per run (paired)
// and given as least, median and largest. zelk's factors are checked against
// FLINT's (as multisets of factor and multiplicity) and their count against
// gp's.
//
// With -side zelk, -side flint or -side gp each row is computed once by that
// side alone, nothing timed inside, for an outside timer's whole-process time
// and peak memory. -rows names the rows.
//
// Usage: factor_bench [-n runs] [-side zelk|flint|gp] [-rows prod100,...]
// Pin it to one core (taskset -c 2 factor_bench): every side runs there.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>
#include <gmpxx.h>
#include "bench_clock.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numeric/arrays/arrays.h"
#include "parallel/velta.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polrd.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "startup/zlk_startup.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>
#endif

namespace {

typedef std::vector<mpz_class> t_c;  // from degree 0 up

t_c mul(const t_c& a, const t_c& b) {
  t_c r(a.size() + b.size() - 1, 0);
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) r[i + j] += a[i] * b[j];
  return r;
}
t_c dense(std::mt19937_64& g, int d, long c) {
  t_c v((size_t)d + 1);
  for (auto& x : v) x = (long)(g() % (2 * (unsigned long)c + 1)) - c;
  if (v.back() == 0) v.back() = 1;
  return v;
}
// p(x + s) = A(x) + s B(x) for s^2 = q
void shift(const t_c& p, long q, t_c& A, t_c& B) {
  const size_t n = p.size();
  A.assign(n, 0), B.assign(n, 0);
  for (size_t j = 0; j < n; ++j) {
    mpz_class binom = 1;
    for (size_t i = j + 1; i-- > 0;) {
      // C(j, i) x^i s^(j - i)
      const size_t m = j - i;
      mpz_class sp;
      mpz_ui_pow_ui(sp.get_mpz_t(), (unsigned long)q, (unsigned long)(m / 2));
      (m % 2 ? B : A)[i] += p[j] * binom * sp;
      if (i) binom = binom * (mpz_class)(unsigned long)i / (mpz_class)(unsigned long)(m + 1);
    }
  }
}
// the product over the signs of (x - sum of +-sqrt(q_i))
t_c swinnerton_dyer(const std::vector<long>& qs) {
  t_c p = {0, 1};
  for (long q : qs) {
    t_c A, B;
    shift(p, q, A, B);
    t_c a2 = mul(A, A), b2 = mul(B, B);
    for (size_t j = 0; j < a2.size(); ++j) a2[j] -= q * (j < b2.size() ? b2[j] : 0);
    while (a2.size() > 1 && a2.back() == 0) a2.pop_back();
    p = a2;
  }
  return p;
}
t_c swinnerton_dyer(int k) {
  const long primes[] = {2, 3, 5, 7, 11, 13};
  return swinnerton_dyer(std::vector<long>(primes, primes + k));
}

struct t_row {
  std::string name;
  t_c f;
};
std::vector<t_row> rows_of(const std::string& wanted) {
  auto want = [&](const char* r) { return ("," + wanted + ",").find("," + std::string(r) + ",") != std::string::npos; };
  std::vector<t_row> rows;
  std::mt19937_64 g(2026);
  struct {
    const char* name;
    int count, degree;
  } prods[] = {{"prod100", 4, 25}, {"prod250", 5, 50}, {"prod500", 5, 100}};
  for (const auto& p : prods) {
    t_c f = {1};
    for (int i = 0; i < p.count; ++i) f = mul(f, dense(g, p.degree, 1000));
    if (want(p.name)) rows.push_back({p.name, f});
  }
  if (want("irr500")) rows.push_back({"irr500", dense(g, 500, 1000)});
  if (want("cyclo500")) {
    t_c f(501, 0);
    f[0] = -1, f[500] = 1;
    rows.push_back({"cyclo500", f});
  }
  if (want("sd32")) rows.push_back({"sd32", swinnerton_dyer(5)});
  if (want("sd64")) rows.push_back({"sd64", swinnerton_dyer(6)});
  // the rows of the exact-algebra comparison: dense of degree 200, four
  // factors of degree 50, three Swinnerton-Dyer polynomials of degree 16
  if (want("irr200")) rows.push_back({"irr200", dense(g, 200, 1000)});
  {
    t_c f = {1};
    for (int i = 0; i < 4; ++i) f = mul(f, dense(g, 50, 1000));
    if (want("prod200")) rows.push_back({"prod200", f});
  }
  if (want("sd16x3"))
    rows.push_back({"sd16x3", mul(mul(swinnerton_dyer({2, 3, 5, 7}), swinnerton_dyer({2, 3, 5, 11})),
                                  swinnerton_dyer({2, 3, 7, 11}))});
  return rows;
}

// ---- zelk ----
coef zelkcoef(t_variable* v, const t_c& c) {
  t_polrdintmp p;
  p.init_set0(v, 0, (int)c.size() - 1);
  for (size_t d = 0; d < c.size(); ++d) mpz_set(*p.getcoef((int)d), c[d].get_mpz_t());
  p.remove0();
  return move2coef(p);
}
std::string text_of(const coef& c) {
  std::string s;
  if (c.flag == BH_POLRDINTMP) {
    const t_polrdintmp& p = coef2type<t_polrdintmp>(c);
    for (int d = 0; d < p.getdegreemin(); ++d) s += "0 ";
    for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d) s += mpz_class(*p.getcoef(d)).get_str() + " ";
  }
  return s;
}
// the non-constant factors with their multiplicities, sorted
std::vector<std::string> zelk_factors(t_cctx* ctx, const coef& c, bool keep) {
  t_idcommon *a = nullptr, *b = nullptr;
  coef_rec(c).factorize(ctx, &c, a, b);
  std::vector<std::string> r;
  auto* ta = dynamic_cast<t_tableau*>(a);
  auto* tb = dynamic_cast<t_tableau*>(b);
  if (keep && ta && tb)
    for (int32_t k = 0; k < ta->getSize(); ++k) {
      auto* f = dynamic_cast<t_idcoef*>(ta->getelt(k)->data);
      auto* m = dynamic_cast<t_idcoef*>(tb->getelt(k)->data);
      if (!f || !m || f->getcoef().flag != BH_POLRDINTMP) continue;
      const coef& mc = m->getcoef();
      r.push_back(text_of(f->getcoef()) + "^" + std::to_string(coef_rec(mc).coef2ll(&mc)));
    }
  if (a) a->Vdelete();
  if (b) b->Vdelete();
  std::sort(r.begin(), r.end());
  return r;
}

#ifdef ZELK_HAVE_FLINT
void flintpoly(fmpz_poly_t f, const t_c& c) {
  fmpz_poly_zero(f);
  for (size_t d = 0; d < c.size(); ++d) {
    fmpz_t x;
    fmpz_init(x);
    fmpz_set_mpz(x, c[d].get_mpz_t());
    fmpz_poly_set_coeff_fmpz(f, (slong)d, x);
    fmpz_clear(x);
  }
}
std::vector<std::string> flint_factors(const fmpz_poly_t f) {
  fmpz_poly_factor_t fac;
  fmpz_poly_factor_init(fac);
  fmpz_poly_factor(fac, f);
  std::vector<std::string> r;
  mpz_t v;
  mpz_init(v);
  for (slong i = 0; i < fac->num; ++i) {
    std::string s;
    // primitive with a positive leading coefficient, as zelk gives them
    fmpz_poly_t g;
    fmpz_poly_init(g);
    fmpz_poly_set(g, fac->p + i);
    if (fmpz_sgn(fmpz_poly_lead(g)) < 0) fmpz_poly_neg(g, g);
    for (slong d = 0; d < fmpz_poly_length(g); ++d) {
      fmpz_poly_get_coeff_mpz(v, g, d);
      s += mpz_class(v).get_str() + " ";
    }
    fmpz_poly_clear(g);
    r.push_back(s + "^" + std::to_string(fac->exp[i]));
  }
  mpz_clear(v);
  fmpz_poly_factor_clear(fac);
  std::sort(r.begin(), r.end());
  return r;
}
#endif

// ---- gp ----
std::string gppoly(const t_c& c) {
  std::string s = "Polrev([";
  for (size_t d = 0; d < c.size(); ++d) s += (d ? "," : "") + c[d].get_str();
  return s + "])";
}
// gp's seconds for one factor(f), and its count of irreducible factors
struct t_gp {
  double seconds = 0;
  long factors = -1;
};
t_gp gp_row(const t_c& f) {
  t_gp r;
  char name[] = "/tmp/zelk_factorXXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return r;
  const std::string s = "default(nbthreads, 1);\nf = " + gppoly(f) +
                        ";\nn = 0; t0 = getwalltime(); until(getwalltime() - t0 >= 200, F = factor(f); n++);\n"
                        "print(\"T \", getwalltime() - t0, \" \", n, \" \", #F~);\n";
  const bool written = write(fd, s.data(), s.size()) == (ssize_t)s.size();
  if (close(fd) == 0 && written)
    if (FILE* p = popen(("gp -q -f < " + std::string(name)).c_str(), "r")) {
      char line[256];
      long ms = 0, calls = 0, nf = -1;
      while (fgets(line, sizeof line, p))
        if (sscanf(line, "T %ld %ld %ld", &ms, &calls, &nf) == 3) break;
      pclose(p);
      if (calls > 0) r.seconds = 1e-3 * (double)ms / (double)calls, r.factors = nf;
    }
  unlink(name);
  return r;
}

int oneside(const char* side, const std::string& rows) {
  const bool zelk = !strcmp(side, "zelk"), flint = !strcmp(side, "flint"), gp = !strcmp(side, "gp");
  t_cctx* ctx = nullptr;
  t_variable* var = nullptr;
  if (zelk) {
    setenv("HOME", "/tmp", 1);
    zlk_findzelkdir(nullptr);
    if (!(ctx = zelk_init(1, 0))) return 1;
    var = new t_variable("x");
  }
  std::string script = "default(nbthreads, 1);\n";
  for (const t_row& r : rows_of(rows)) {
    if (zelk) {
      coef c = zelkcoef(var, r.f);
      printf("%s: %zu factors\n", r.name.c_str(), zelk_factors(ctx, c, true).size());
      annulcoef(&c);
    }
#ifdef ZELK_HAVE_FLINT
    if (flint) {
      fmpz_poly_t f;
      fmpz_poly_init(f);
      flintpoly(f, r.f);
      printf("%s: %zu factors\n", r.name.c_str(), flint_factors(f).size());
      fmpz_poly_clear(f);
    }
#endif
    if (gp) script += "print(\"" + r.name + ": \", #factor(" + gppoly(r.f) + ")~, \" factors\");\n";
  }
  if (gp) {
    FILE* p = popen("gp -q", "w");
    if (!p) return 1;
    fputs(script.c_str(), p);
    return pclose(p) == 0 ? 0 : 1;
  }
#ifndef ZELK_HAVE_FLINT
  if (flint) return 2;
#endif
  delete var;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  const char* side = "all";
  std::string rows = "irr200,prod200,sd32,sd16x3,sd64,prod100,prod250,prod500,irr500,cyclo500";
  for (int i = 1; i < argc; ++i)
    if (!strcmp(argv[i], "-n") && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
    else if (!strcmp(argv[i], "-side") && i + 1 < argc) side = argv[++i];
    else if (!strcmp(argv[i], "-rows") && i + 1 < argc) rows = argv[++i];
  if (strcmp(side, "all")) return oneside(side, rows);
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  t_cctx* ctx = zelk_init(1, 0);
  if (!ctx) return 1;
  t_variable* var = new t_variable("x");
  const int all = VELTA_getmaxavailablecpu(), cpu = zlk_get_gcpu();
  printf("# factorization of integer polynomials: zelk (1 worker, %d workers), FLINT and gp (1 thread), %d runs\n",
         all, runs);
  printf("  %-9s %9s %9s %9s %9s %9s %9s  %-25s  %-25s %6s %s\n", "row", "first", "zelk(ms)", "zelk/all",
         "flint1st", "flint", "gp", "zelk/flint min med max", "zelk/gp min med max", "load", "check");
  for (const t_row& r : rows_of(rows)) {
    coef c = zelkcoef(var, r.f);
    std::vector<double> tz, tza, tf, tg;
    double first = 0, ffirst = 0;
    bool ok = true;
#ifdef ZELK_HAVE_FLINT
    fmpz_poly_t ff;
    fmpz_poly_init(ff);
    flintpoly(ff, r.f);
#endif
    for (int k = 0; k < runs; ++k) {
      zlk_set_gcpu(1);
      if (k == 0) {
        const double t0 = bench_now();
        zelk_factors(ctx, c, false);
        first = bench_now() - t0;
#ifdef ZELK_HAVE_FLINT
        const double t1 = bench_now();
        fmpz_poly_factor_t fac;
        fmpz_poly_factor_init(fac);
        fmpz_poly_factor(fac, ff);
        fmpz_poly_factor_clear(fac);
        ffirst = bench_now() - t1;
#endif
      }
      tz.push_back(bench_timeit([&] { zelk_factors(ctx, c, false); }));
      zlk_set_gcpu(all);
      tza.push_back(bench_timeit([&] { zelk_factors(ctx, c, false); }));
      zlk_set_gcpu(1);
#ifdef ZELK_HAVE_FLINT
      tf.push_back(bench_timeit([&] {
        fmpz_poly_factor_t fac;
        fmpz_poly_factor_init(fac);
        fmpz_poly_factor(fac, ff);
        fmpz_poly_factor_clear(fac);
      }));
#endif
      const t_gp g = gp_row(r.f);
      tg.push_back(g.seconds);
      if (k == 0) {
        const std::vector<std::string> z = zelk_factors(ctx, c, true);
        zlk_set_gcpu(all);
        ok = z == zelk_factors(ctx, c, true);
        zlk_set_gcpu(1);
#ifdef ZELK_HAVE_FLINT
        ok = ok && z == flint_factors(ff);
#endif
        ok = ok && (g.factors < 0 || g.factors == (long)z.size());
      }
    }
#ifdef ZELK_HAVE_FLINT
    fmpz_poly_clear(ff);
#endif
    annulcoef(&c);
    printf("  %-9s %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f  %-25s  %-25s %6.1f %s\n", r.name.c_str(), 1e3 * first,
           1e3 * bench_median(tz), 1e3 * bench_median(tza), 1e3 * ffirst, tf.empty() ? 0.0 : 1e3 * bench_median(tf),
           1e3 * bench_median(tg), bench_ratios(tz, tf).c_str(), bench_ratios(tz, tg).c_str(), bench_loadavg(),
           ok ? "equal" : "DIFFERENT");
    fflush(stdout);
  }
  zlk_set_gcpu(cpu);
  delete var;
  return 0;
}
