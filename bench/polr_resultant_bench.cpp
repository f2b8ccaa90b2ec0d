// Resultants and gcds of dense integer polynomials in one variable, side by
// side with FLINT, GMP integers on both sides:
//   res N       Res(A, B) of two random polynomials of degree N (subresultants
//               in zelk), against fmpz_poly_resultant
//   gcd N       A = G*P and B = G*Q, G, P and Q of degree N/2: both divided by
//               their gcd (the divgcd entry of kind 27), against fmpz_poly_gcd
//               and the two exact quotients fmpz_poly_div
//   kgcd N      the same operands' gcd by the gcd entry of kind 27 (Kronecker
//               substitution), against fmpz_poly_gcd
// Coefficients are random signed integers of 20 bits (res) and 10 bits (the
// factors of gcd), drawn once per row. Each run of a row times zelk and then
// FLINT on the same operands in the same process; a measurement repeats the
// call until 50 ms have passed and reports one call. zelk's divgcd works on
// copies of the operands made inside its timing (it rewrites them), and the
// results are released inside it; FLINT's go into the same objects each time.
// The ratio zelk/FLINT is taken per run: the least, the median and the
// largest over the runs are reported. Every zelk value is checked against
// FLINT's outside the timing. In these rows neither side starts threads: run
// them on one core (taskset -c N, -rows res,gcd,kgcd).
//
// The real roots of the same polynomials, side by side with PARI/GP:
//   roots N     the real roots of the res row's two polynomials of degree N,
//               each in an isolating interval of width at most 2^-64 (the
//               roots_interval entry of kind 27: square-free part, isolation,
//               refinement), against polrootsreal at 64 bits in gp -q
// gp runs once per row and run, in a process of its own with one thread, and
// times its own calls (repeated for at least 100 ms: its clock counts
// milliseconds); zelk is timed just before it, on one worker and on every
// core. gp then prints its roots again at 320 bits; the check is that both
// sides count the same roots and that every gp root lies in its zelk
// interval (both scaled by 2^256 and compared as integers, one unit apart
// for gp's rounding).
//
// With -side zelk, -side flint or -side gp, each row is computed once by that
// side alone and nothing is timed inside: the whole process, start-up
// included, is what an outside timer measures for its time and its peak
// memory (gp computes the roots rows only; zelk and flint the res and gcd
// rows, zelk the roots rows too with -rows roots).
//
// Usage: polr_resultant_bench [-n runs] [-side zelk|flint|gp] [-rows res,gcd,kgcd,roots]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <fcntl.h>
#include <unistd.h>
#include <gmpxx.h>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "bench_clock.h"
#include "numeric/arrays/arrays.h"
#include "parallel/velta.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_gcd.h"
#include "polynomials/polr_resultant.h"
#include "polynomials/polrd.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "startup/zlk_startup.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_poly.h>
#endif

namespace {

typedef std::vector<long> t_c;  // from degree 0 up
t_c draw(std::mt19937_64& g, int n, int bits) {
  t_c c(n + 1);
  for (long& x : c) x = (long)(g() >> (64 - bits)) - (1L << (bits - 1));
  if (!c.back()) c.back() = 1;
  return c;
}
t_c mul(const t_c& a, const t_c& b) {
  t_c r(a.size() + b.size() - 1, 0);
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) r[i + j] += a[i] * b[j];
  return r;
}
t_polrdintmp zelkpoly(t_variable* v, const t_c& c) {
  t_polrdintmp p;
  p.init_set0(v, 0, (int)c.size() - 1);
  for (size_t d = 0; d < c.size(); ++d) mpz_set_si(*p.getcoef((int)d), c[d]);
  p.remove0();
  return p;
}
std::string text(const t_polrdintmp& p) {
  std::string s;
  for (int d = 0; d < p.getdegreemin(); ++d) s += "0 ";
  for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d) s += mpz_class(*p.getcoef(d)).get_str(16) + " ";
  return s;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

#ifdef ZELK_HAVE_FLINT
void flintpoly(fmpz_poly_t f, const t_c& c) {
  fmpz_poly_zero(f);
  for (size_t d = 0; d < c.size(); ++d) fmpz_poly_set_coeff_si(f, (slong)d, c[d]);
}
std::string text(const fmpz_poly_t f) {
  std::string s;
  mpz_t v;
  mpz_init(v);
  for (slong d = 0; d < fmpz_poly_length(f); ++d) {
    fmpz_poly_get_coeff_mpz(v, f, d);
    s += mpz_class(v).get_str(16) + " ";
  }
  mpz_clear(v);
  return s;
}
#endif

void report(const std::string& row, const std::vector<double>& z, const std::vector<double>& f, bool ok) {
  std::vector<double> r;
  for (size_t i = 0; i < z.size(); ++i) r.push_back(f.empty() ? 0 : z[i] / f[i]);
  printf("  %-10s %12.3f %12.3f %9.2f %9.2f %9.2f %8.2f %s\n", row.c_str(), 1e3 * median(z),
         f.empty() ? 0.0 : 1e3 * median(f), f.empty() ? 0.0 : *std::min_element(r.begin(), r.end()),
         f.empty() ? 0.0 : median(r), f.empty() ? 0.0 : *std::max_element(r.begin(), r.end()), bench_loadavg(),
         ok ? "equal" : "DIFFERENT");
}

// ---- real roots beside gp ----

const int k_rootbits = 64;    // zelk's width 2^-64 and gp's precision
const int k_checkbits = 256;  // the scale of the check

std::string gppoly(const t_c& c) {
  std::string s = "Pol([";
  for (size_t d = c.size(); d-- > 0;) s += std::to_string(c[d]) + (d ? "," : "");
  return s + "])";
}
std::string gpdefine(const t_c& a, const t_c& b) {
  return "default(nbthreads, 1);\ndefault(realbitprecision, " + std::to_string(k_rootbits) + ");\nP = [" +
         gppoly(a) + ", " + gppoly(b) + "];\n";
}

// gp's side of a roots row: the seconds of one pass over both polynomials,
// and their roots scaled by 2^256, increasing.
struct t_gprow {
  double seconds = 0;
  std::vector<mpz_class> roots[2];
  bool ok = false;
};
t_gprow gp_row(const t_c& a, const t_c& b) {
  t_gprow r;
  char name[] = "/tmp/zelk_polrootsXXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return r;
  const std::string s =
      gpdefine(a, b) +
      "n = 0; t0 = getwalltime(); until(getwalltime() - t0 >= 100, for(i = 1, 2, polrootsreal(P[i])); n++);\n"
      "print(\"T \", getwalltime() - t0, \" \", n);\ndefault(realbitprecision, 320);\n"
      "for(i = 1, 2, r = polrootsreal(P[i]); for(j = 1, #r, print(\"R \", i, \" \", round(r[j] << " +
      std::to_string(k_checkbits) + "))));\n";
  const bool written = write(fd, s.data(), s.size()) == (ssize_t)s.size();
  if (close(fd) == 0 && written)
    if (FILE* f = popen(("gp -q -f < " + std::string(name)).c_str(), "r")) {
      char line[4096];
      long ms = 0, calls = 0;
      while (fgets(line, sizeof line, f)) {
        int i;
        char v[4000];
        if (sscanf(line, "T %ld %ld", &ms, &calls) == 2) continue;
        if (sscanf(line, "R %d %3999s", &i, v) == 2 && (i == 1 || i == 2)) r.roots[i - 1].emplace_back(v);
      }
      r.ok = pclose(f) == 0 && calls > 0;
      r.seconds = calls > 0 ? 1e-3 * (double)ms / (double)calls : 0;
    }
  unlink(name);
  return r;
}

// zelk's intervals as (lower, upper) rationals, increasing.
typedef std::vector<std::pair<mpq_class, mpq_class>> t_cols;
mpq_class bound(const t_idcommon* e) {
  mpq_class q;
  coef2data(*reinterpret_cast<__mpq_struct(*)[1]>(q.get_mpq_t()), static_cast<const t_constante*>(e)->getcoef());
  return q;
}
t_cols intervals(t_idcommon* a, int n) {
  t_cols r;
  if (auto* t = dynamic_cast<t_tableau*>(a); t && t->getSize() == 2 * n)
    for (int j = 0; j < n; ++j) r.emplace_back(bound(t->getid(j)), bound(t->getid(n + j)));
  std::sort(r.begin(), r.end());
  return r;
}
// The same count, disjoint intervals no wider than 2^-64, each holding its gp
// root.
bool holds(const t_cols& c, const std::vector<mpz_class>& roots) {
  if (c.size() != roots.size()) return false;
  const mpz_class scale = mpz_class(1) << k_checkbits, width = mpz_class(1) << (k_checkbits - k_rootbits);
  for (size_t j = 0; j < c.size(); ++j) {
    const mpq_class lo = c[j].first * scale, hi = c[j].second * scale;
    if (hi - lo > width || lo > roots[j] + 1 || hi < roots[j] - 1) return false;
    if (j && c[j - 1].second >= c[j].first) return false;
  }
  return true;
}
int zelk_roots(t_cctx* ctx, const coef& c, t_idcommon*& answer) {
  answer = nullptr;
  return coef_rec(c).roots_interval_coef(ctx, &c, true, answer, std::ldexp(1.0, -k_rootbits));
}
void drop(t_idcommon*& a) {
  if (a) a->Vdelete();
  a = nullptr;
}

// The roots rows, zelk on one worker and on every core, each run paired
// with a gp run; the count of real roots of both polynomials follows the
// row's name.
void roots_rows(t_cctx* ctx, t_variable* var, int runs) {
  const int all = VELTA_getmaxavailablecpu(), cpu = zlk_get_gcpu();
  printf("# real roots to width 2^-64 beside gp polrootsreal at %d bits (1 thread), %d runs\n", k_rootbits, runs);
  printf("  %-10s %12s %12s %9s %9s %9s %8s %s\n", "row", "zelk(ms)", "gp(ms)", "min", "median", "max", "load",
         "check");
  std::mt19937_64 g(73);  // the res rows' polynomials
  for (int n : {50, 100, 200, 400}) {
    const t_c a = draw(g, n, 20), b = draw(g, n, 20);
    const coef c[2] = {move2coef(zelkpoly(var, a)), move2coef(zelkpoly(var, b))};
    std::vector<double> tz[2], tg;
    bool ok = true;
    size_t count = 0;
    for (int k = 0; k < runs; ++k) {
      for (int w = 0; w < 2; ++w) {
        zlk_set_gcpu(w ? all : 1);
        tz[w].push_back(bench_timeit([&] {
          for (const coef& x : c) {
            t_idcommon* r;
            zelk_roots(ctx, x, r);
            drop(r);
          }
        }));
      }
      const t_gprow gp = gp_row(a, b);
      tg.push_back(gp.seconds);
      ok = ok && gp.ok;
      count = gp.roots[0].size() + gp.roots[1].size();
      for (int w = 0; w < 2 && k == 0; ++w) {
        zlk_set_gcpu(w ? all : 1);
        for (int i = 0; i < 2; ++i) {
          t_idcommon* r;
          const int m = zelk_roots(ctx, c[i], r);
          ok = ok && holds(intervals(r, m), gp.roots[i]);
          drop(r);
        }
      }
    }
    for (coef x : c) annulcoef(&x);
    report("roots " + std::to_string(n) + " (" + std::to_string(count) + ")", tz[0], tg, ok);
    report("  on " + std::to_string(all), tz[1], tg, ok);
  }
  zlk_set_gcpu(cpu);
}

// gp alone: every roots row once, gp reading the script from a pipe that
// holds it whole.
int gp_oneside() {
  std::mt19937_64 g(73);
  std::string s;
  for (int n : {50, 100, 200, 400}) {
    const t_c a = draw(g, n, 20), b = draw(g, n, 20);
    s += gpdefine(a, b) + "print(\"roots " + std::to_string(n) +
         ": \", #polrootsreal(P[1]) + #polrootsreal(P[2]), \" roots\");\n";
  }
  int fd[2];
  if (pipe(fd) || (size_t)fcntl(fd[1], F_GETPIPE_SZ) < s.size() || write(fd[1], s.data(), s.size()) != (ssize_t)s.size() ||
      close(fd[1]) || dup2(fd[0], 0) < 0)
    return 1;
  execlp("gp", "gp", "-q", "-f", (char*)nullptr);
  return 1;
}

// Every row once by one side; the values' bit sizes printed so that the work
// is not optimised away and both sides can be compared by eye.
int oneside(bool zelk, bool resgcd, bool roots) {
  t_cctx* ctx = nullptr;
  if (zelk) {
    setenv("HOME", "/tmp", 1);
    zlk_findzelkdir(nullptr);
    if (!(ctx = zelk_init(1, 0))) return 1;
  }
#ifndef ZELK_HAVE_FLINT
  if (!zelk) return 2;
#endif
  t_variable* var = zelk ? new t_variable("x") : nullptr;
  std::mt19937_64 g(73);
  for (int n : {50, 100, 200, 400}) {
    const t_c a = draw(g, n, 20), b = draw(g, n, 20);
    if (zelk && roots) {
      int m = 0;
      for (const t_c* p : {&a, &b}) {
        coef c = move2coef(zelkpoly(var, *p));
        t_idcommon* r;
        m += zelk_roots(ctx, c, r);
        drop(r);
        annulcoef(&c);
      }
      printf("roots %d: %d roots\n", n, m);
    }
    if (!resgcd) continue;
    size_t bits = 0;
    if (zelk) {
      t_polrdintmp za = zelkpoly(var, a), zb = zelkpoly(var, b);
      mpz_t r;
      polrdimm_resultant_same(ctx, za, zb, r);
      bits = mpz_sizeinbase(r, 2);
      mpz_clear(r);
      za.clear(), zb.clear();
    }
#ifdef ZELK_HAVE_FLINT
    else {
      fmpz_poly_t fa, fb;
      fmpz_poly_init(fa), fmpz_poly_init(fb);
      flintpoly(fa, a), flintpoly(fb, b);
      fmpz_t r;
      fmpz_init(r);
      fmpz_poly_resultant(r, fa, fb);
      bits = fmpz_sizeinbase(r, 2);
      fmpz_clear(r);
      fmpz_poly_clear(fa), fmpz_poly_clear(fb);
    }
#endif
    printf("res %d: %zu bits\n", n, bits);
  }
  for (int n : {50, 100, 200, 400}) {
    if (!resgcd) break;
    const t_c gg = draw(g, n / 2, 10), p = draw(g, n / 2, 10), q = draw(g, n / 2, 10);
    const t_c a = mul(gg, p), b = mul(gg, q);
    long deg = 0;
    if (zelk) {
      t_polrdintmp pa = zelkpoly(var, a), pb = zelkpoly(var, b);
      coef x = move2coef(pa), y = move2coef(pb);
      polrdintmp_divgcd_coef(ctx, &x, &y);
      deg = x.flag == BH_POLRDINTMP ? coef2type<t_polrdintmp>(x).getdegreemax() : 0;
      annulcoef(&x), annulcoef(&y);
    }
#ifdef ZELK_HAVE_FLINT
    else {
      fmpz_poly_t fa, fb, fg, qa, qb;
      for (auto* f : {fa, fb, fg, qa, qb}) fmpz_poly_init(f);
      flintpoly(fa, a), flintpoly(fb, b);
      fmpz_poly_gcd(fg, fa, fb);
      fmpz_poly_div(qa, fa, fg);
      fmpz_poly_div(qb, fb, fg);
      deg = fmpz_poly_degree(qa);
      for (auto* f : {fa, fb, fg, qa, qb}) fmpz_poly_clear(f);
    }
#endif
    printf("gcd %d: quotient of degree %ld\n", n, deg);
  }
  delete var;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  const char* side = "both";
  std::string rows = "res,gcd,kgcd,roots";
  for (int i = 1; i < argc; ++i)
    if (!strcmp(argv[i], "-n") && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
    else if (!strcmp(argv[i], "-side") && i + 1 < argc) side = argv[++i];
    else if (!strcmp(argv[i], "-rows") && i + 1 < argc) rows = argv[++i];
  auto want = [&](const char* row) {
    std::string key(","), list(",");
    key.append(row).append(",");
    list.append(rows).append(",");
    return list.find(key) != std::string::npos;
  };
  if (!strcmp(side, "gp")) return gp_oneside();
  const bool zelkonly = !strcmp(side, "zelk"), flintonly = !strcmp(side, "flint");
  if (zelkonly || flintonly) return oneside(zelkonly, want("res") || want("gcd"), want("roots"));
  // the started kernel: divgcd reads and writes coefficients through the table
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  t_cctx* started = zelk_init(1, 0);
  if (!started) return 1;
  t_cctx& ctx = *started;
  t_variable* var = new t_variable("x");
  std::mt19937_64 g(73);
  if (want("res") || want("gcd") || want("kgcd")) {
    printf("# zelk resultants and gcds of integer polynomials in one variable, 1 thread each side, %d runs\n", runs);
    printf("  %-10s %12s %12s %9s %9s %9s %8s %s\n", "row", "zelk(ms)", "flint(ms)", "min", "median", "max", "load",
           "check");
  }
  for (int n : {50, 100, 200, 400}) {
    const t_c a = draw(g, n, 20), b = draw(g, n, 20);
    if (!want("res")) continue;
    t_polrdintmp za = zelkpoly(var, a), zb = zelkpoly(var, b);
    mpz_t zr;
    std::vector<double> tz, tf;
    bool ok = true;
#ifdef ZELK_HAVE_FLINT
    fmpz_poly_t fa, fb;
    fmpz_poly_init(fa), fmpz_poly_init(fb);
    flintpoly(fa, a), flintpoly(fb, b);
    fmpz_t fr;
    fmpz_init(fr);
#endif
    for (int k = 0; k < runs; ++k) {
      tz.push_back(bench_timeit([&] {
        polrdimm_resultant_same(&ctx, za, zb, zr);
        mpz_clear(zr);
      }));
#ifdef ZELK_HAVE_FLINT
      tf.push_back(bench_timeit([&] { fmpz_poly_resultant(fr, fa, fb); }));
#endif
    }
    polrdimm_resultant_same(&ctx, za, zb, zr);
#ifdef ZELK_HAVE_FLINT
    mpz_t v;
    mpz_init(v);
    fmpz_get_mpz(v, fr);
    ok = !mpz_cmp(v, zr);
    mpz_clear(v);
    fmpz_clear(fr);
    fmpz_poly_clear(fa), fmpz_poly_clear(fb);
#endif
    mpz_clear(zr);
    za.clear(), zb.clear();
    report("res " + std::to_string(n), tz, tf, ok);
  }
  for (int n : {50, 100, 200, 400}) {
    const t_c gg = draw(g, n / 2, 10), p = draw(g, n / 2, 10), q = draw(g, n / 2, 10);
    const t_c a = mul(gg, p), b = mul(gg, q);
    if (!want("gcd")) continue;
    t_polrdintmp za = zelkpoly(var, a), zb = zelkpoly(var, b);
    coef ca = move2coef(za), cb = move2coef(zb);
    std::vector<double> tz, tf;
    bool ok = true;
    for (int k = 0; k < runs; ++k) {
      tz.push_back(bench_timeit([&] {
        coef x = copycoef(ca), y = copycoef(cb);
        polrdintmp_divgcd_coef(&ctx, &x, &y);
        annulcoef(&x), annulcoef(&y);
      }));
#ifdef ZELK_HAVE_FLINT
      fmpz_poly_t fa, fb, fg, qa, qb;
      for (auto* f : {fa, fb, fg, qa, qb}) fmpz_poly_init(f);
      flintpoly(fa, a), flintpoly(fb, b);
      tf.push_back(bench_timeit([&] {
        fmpz_poly_gcd(fg, fa, fb);
        fmpz_poly_div(qa, fa, fg);
        fmpz_poly_div(qb, fb, fg);
      }));
      if (k == 0) {
        coef x = copycoef(ca), y = copycoef(cb);
        polrdintmp_divgcd_coef(&ctx, &x, &y);
        ok = x.flag == BH_POLRDINTMP && y.flag == BH_POLRDINTMP && text(coef2type<t_polrdintmp>(x)) == text(qa) &&
             text(coef2type<t_polrdintmp>(y)) == text(qb);
        annulcoef(&x), annulcoef(&y);
      }
      for (auto* f : {fa, fb, fg, qa, qb}) fmpz_poly_clear(f);
#endif
    }
    annulcoef(&ca), annulcoef(&cb);
    report("gcd " + std::to_string(n), tz, tf, ok);
  }
  // the gcd alone, by the gcd entry of kind 27 (Kronecker substitution)
  for (int n : {50, 100, 200, 400}) {
    const t_c gg = draw(g, n / 2, 10), p = draw(g, n / 2, 10), q = draw(g, n / 2, 10);
    const t_c a = mul(gg, p), b = mul(gg, q);
    if (!want("kgcd")) continue;
    t_polrdintmp za = zelkpoly(var, a), zb = zelkpoly(var, b);
    coef ca = move2coef(za), cb = move2coef(zb);
    auto* gcd = coef_rec(ca).gcd[BH_POLRDINTMP];
    std::vector<double> tz, tf;
    bool ok = true;
    for (int k = 0; k < runs; ++k) {
      tz.push_back(bench_timeit([&] {
        coef r = gcd(&ctx, &ca, &cb);
        annulcoef(&r);
      }));
#ifdef ZELK_HAVE_FLINT
      fmpz_poly_t fa, fb, fg;
      for (auto* f : {fa, fb, fg}) fmpz_poly_init(f);
      flintpoly(fa, a), flintpoly(fb, b);
      tf.push_back(bench_timeit([&] { fmpz_poly_gcd(fg, fa, fb); }));
      if (k == 0) {
        coef r = gcd(&ctx, &ca, &cb);
        ok = r.flag == BH_POLRDINTMP && text(coef2type<t_polrdintmp>(r)) == text(fg);
        annulcoef(&r);
      }
      for (auto* f : {fa, fb, fg}) fmpz_poly_clear(f);
#endif
    }
    annulcoef(&ca), annulcoef(&cb);
    report("kgcd " + std::to_string(n), tz, tf, ok);
  }
  if (want("roots")) roots_rows(&ctx, var, runs);
  delete var;
  return 0;
}
