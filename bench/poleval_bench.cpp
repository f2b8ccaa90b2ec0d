// The fast evaluator as the evaluation of a long series over many points sees
// it, side by side with a plain term-by-term double loop over the same terms
// (powers of each coordinate from a table), both on 1 and on all cores:
//   s = (1+x+y+z)^N, N = 82 by default: 98770 terms in three variables,
//   evaluated at P random points of [0,1]^3 (P = 10^4 by default).
// zelk compiles the series once per worker (as each range task of the
// evaluation over vectors does) and evaluates its share of the points; "first"
// is compile, evaluation and freeing, "warm" a later evaluation of the same
// points. The loop has nothing to compile. Every run of a row is a pair of
// fresh child processes, zelk then the loop, so both see the same load; the
// ratio is zelk's warm time over the loop's per pair, the median over the
// runs with the least and the greatest in brackets. Values are checked
// against (1+x+y+z)^N at every point: "maxrel" is the largest relative error.
// "peak" is each side's peak resident size.
// The exact row: the same series with integer coefficients in the exact mode
// (N = 30 by default: 5456 terms), compiled over GMP integer vectors, at Q
// integer points of [-5, 5]^3 (10^3 by default), side by side with FLINT's
// fmpz_mpoly_evaluate_all_fmpz over the same fmpz_mpoly, the points shared out
// the same way; every value is checked exactly ("wrong" counts the others).
//
// Usage: poleval_bench [-N 82] [-p points] [-n runs] [-w 1,8] [-E 30] [-q 1000]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include <gmp.h>
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "numeric/vectors/vectors.h"
#include "polynomials/poleval.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "startup/zlk_startup.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mpoly.h>
#endif

namespace {

struct t_row {
  double first = 0, warm = 0, maxrel = 0, peak_mb = 0;
  int ok = 0;
};

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double peak_mb() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

// The points, the same in both children: x, y, z of point k at 3k..3k+2.
std::vector<double> points(int p) {
  std::mt19937_64 rng(77);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<double> v(3 * (size_t)p);
  for (double& d : v) d = u(rng);
  return v;
}
double maxrel(const std::vector<double>& pts, const std::vector<double>& r, int n) {
  double m = 0;
  for (size_t k = 0; k < r.size(); ++k) {
    const double want = std::pow(1 + pts[3 * k] + pts[3 * k + 1] + pts[3 * k + 2], n);
    m = std::max(m, std::fabs(r[k] - want) / want);
  }
  return m;
}
// The share [lo, hi) of worker t among w over p points.
void share(int t, int w, int p, int& lo, int& hi) {
  lo = (int)((int64_t)p * t / w);
  hi = (int)((int64_t)p * (t + 1) / w);
}

// Each worker compiles the series over vectors of the kind and evaluates its
// share (first), then evaluates it again (warm); the evaluators are freed
// within first.
template <class F>
void compiled_team(t_cctx* ctx, t_serie* s, short kind, std::vector<t_polevalsingle*>& ev, F evaluate, t_row& row) {
  const int workers = (int)ev.size();
  auto team = [&](auto body) {
    std::vector<std::thread> th;
    for (int t = 1; t < workers; ++t) th.emplace_back(body, t);
    body(0);
    for (auto& x : th) x.join();
  };
  double t0 = now();
  team([&](int t) {
    ev[(size_t)t] = new t_polevalsingle();
    ev[(size_t)t]->Vinit(ctx, s, kind, nullptr, -1);
    evaluate(t);
  });
  const double t1 = now();
  team(evaluate);
  const double t2 = now();
  for (t_polevalsingle* e : ev) delete e;
  row.first = t1 - t0 + (now() - t2);
  row.warm = t2 - t1;
}

// Starts the kernel quietly and builds s = (1+x+y+z)^n after SETUP; gives
// the coordinate of each level of the series' own order, or null.
t_serie* start_series(const std::string& setup, int n, int coord[3]) {
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  if (!zelk_init(1, 0)) return nullptr;
  FILE* sink = fopen("/dev/null", "w");
  zlk_setstdout(sink);
  zelk((setup + "_mode=POLY$ s=(1+x+y+z)^" + std::to_string(n) + "$").c_str());
  t_serie* s = adrser(t_cctx::getLocalCctx(), "s", 0);
  for (int i = 0; i < 3; ++i) coord[i] = s->getvar(i + 1)->getDisplayName()[0] - 'x';
  return s;
}

t_row run_zelk(int n, int p, int workers) {
  t_row row;
  int coord[3];
  t_serie* s = start_series("", n, coord);
  if (!s) return row;
  t_cctx* ctx = t_cctx::getLocalCctx();
  const std::vector<double> pts = points(p);
  std::vector<double> r((size_t)p);
  std::vector<t_polevalsingle*> ev((size_t)workers, nullptr);
  auto evaluate = [&](int t) {
    int lo, hi;
    share(t, workers, p, lo, hi);
    t_vecnumdbl pt(nullptr, 3);
    for (int k = lo; k < hi; ++k) {
      for (int i = 0; i < 3; ++i) pt.set((uint64_t)i, pts[3 * (size_t)k + coord[i]]);
      ev[(size_t)t]->Veval(ctx, nullptr, &pt);
      coef c = ev[(size_t)t]->Vgeteval(ctx);
      double d = 0;
      memcpy(&d, c.data, sizeof d);
      r[(size_t)k] = d;
    }
  };
  compiled_team(ctx, s, IDF_VECDBL, ev, evaluate, row);
  row.maxrel = maxrel(pts, r, n);
  row.peak_mb = peak_mb();
  row.ok = row.maxrel < 1e-10;
  return row;
}

// The same terms, c(a,b,d) x^a y^b z^d with a+b+d <= n, and the same points.
t_row run_loop(int n, int p, int workers) {
  t_row row;
  struct t_term {
    double c;
    int a, b, d;
  };
  std::vector<t_term> terms;
  std::vector<double> lf((size_t)n + 1, 0.0);
  for (int k = 1; k <= n; ++k) lf[(size_t)k] = lf[(size_t)k - 1] + std::log((double)k);
  for (int a = 0; a <= n; ++a)
    for (int b = 0; a + b <= n; ++b)
      for (int d = 0; a + b + d <= n; ++d)
        terms.push_back({std::round(std::exp(lf[n] - lf[a] - lf[b] - lf[d] - lf[n - a - b - d])), a, b, d});
  const std::vector<double> pts = points(p);
  std::vector<double> r((size_t)p);
  auto evaluate = [&](int t) {
    int lo, hi;
    share(t, workers, p, lo, hi);
    std::vector<double> px((size_t)n + 1), py((size_t)n + 1), pz((size_t)n + 1);
    for (int k = lo; k < hi; ++k) {
      px[0] = py[0] = pz[0] = 1;
      for (int e = 1; e <= n; ++e) {
        px[(size_t)e] = px[(size_t)e - 1] * pts[3 * (size_t)k];
        py[(size_t)e] = py[(size_t)e - 1] * pts[3 * (size_t)k + 1];
        pz[(size_t)e] = pz[(size_t)e - 1] * pts[3 * (size_t)k + 2];
      }
      double sum = 0;
      for (const t_term& m : terms) sum += m.c * px[(size_t)m.a] * py[(size_t)m.b] * pz[(size_t)m.d];
      r[(size_t)k] = sum;
    }
  };
  double t0 = now();
  std::vector<std::thread> th;
  for (int t = 1; t < workers; ++t) th.emplace_back(evaluate, t);
  evaluate(0);
  for (auto& x : th) x.join();
  row.first = row.warm = now() - t0;
  row.maxrel = maxrel(pts, r, n);
  row.peak_mb = peak_mb();
  row.ok = row.maxrel < 1e-10;
  return row;
}

// ---- the exact row: integer coefficients at integer points, exact values ----

// Integer points in [-5, 5], the same in both children.
std::vector<long> intpoints(int p) {
  std::mt19937_64 rng(58);
  std::uniform_int_distribution<long> u(-5, 5);
  std::vector<long> v(3 * (size_t)p);
  for (long& d : v) d = u(rng);
  return v;
}
// One exact value per point.
struct t_z {
  mpz_t v;
  t_z() { mpz_init(v); }
  ~t_z() { mpz_clear(v); }
  t_z(const t_z&) = delete;
  t_z& operator=(const t_z&) = delete;
};
// Points whose value differs from (1+x+y+z)^n.
int exact_wrong(const std::vector<long>& pts, const std::vector<t_z>& r, int n) {
  int bad = 0;
  t_z want;
  for (size_t k = 0; k < r.size(); ++k) {
    const long b = 1 + pts[3 * k] + pts[3 * k + 1] + pts[3 * k + 2];
    mpz_ui_pow_ui(want.v, (unsigned long)std::labs(b), (unsigned long)n);
    if (b < 0 && n % 2) mpz_neg(want.v, want.v);
    bad += mpz_cmp(r[k].v, want.v) != 0;
  }
  return bad;
}

// zelk in the exact mode: the series compiled over GMP integer vectors.
t_row run_zelk_exact(int n, int p, int workers) {
  t_row row;
  int coord[3];
  t_serie* s = start_series("_modenum=NUMRATMP$ ", n, coord);
  if (!s) return row;
  t_cctx* ctx = t_cctx::getLocalCctx();
  const std::vector<long> pts = intpoints(p);
  std::vector<t_z> r((size_t)p);
  std::vector<t_polevalsingle*> ev((size_t)workers, nullptr);
  const short kind = t_vecnumintmp::getregisteredflag();
  auto evaluate = [&](int t) {
    int lo, hi;
    share(t, workers, p, lo, hi);
    t_vecnumintmp pt(nullptr, 3);
    for (int k = lo; k < hi; ++k) {
      for (int i = 0; i < 3; ++i) mpz_set_si(&pt.get((uint64_t)i), pts[3 * (size_t)k + coord[i]]);
      ev[(size_t)t]->Veval(ctx, nullptr, &pt);
      coef c = ev[(size_t)t]->Vgeteval(ctx);
      __mpz_struct v[1];
      mpz_init(v);
      coef2data(v, c);
      mpz_set(r[(size_t)k].v, v);
      mpz_clear(v);
      annulcoef(&c);
    }
  };
  compiled_team(ctx, s, kind, ev, evaluate, row);
  row.maxrel = exact_wrong(pts, r, n);
  row.peak_mb = peak_mb();
  row.ok = row.maxrel == 0;
  return row;
}

#ifdef ZELK_HAVE_FLINT
// FLINT: the same polynomial as an fmpz_mpoly, each point by
// fmpz_mpoly_evaluate_all_fmpz; the points split over the threads the same way.
t_row run_flint_exact(int n, int p, int workers) {
  t_row row;
  fmpz_mpoly_ctx_t fc;
  fmpz_mpoly_ctx_init(fc, 3, ORD_LEX);
  fmpz_mpoly_t b, s;
  fmpz_mpoly_init(b, fc);
  fmpz_mpoly_init(s, fc);
  const char* names[] = {"x", "y", "z"};
  if (fmpz_mpoly_set_str_pretty(b, "1+x+y+z", names, fc) != 0) return row;
  fmpz_mpoly_pow_ui(s, b, (ulong)n, fc);
  const std::vector<long> pts = intpoints(p);
  std::vector<t_z> r((size_t)p);
  auto evaluate = [&](int t) {
    int lo, hi;
    share(t, workers, p, lo, hi);
    fmpz_t v[3], e;
    fmpz* vp[3];
    for (int i = 0; i < 3; ++i) fmpz_init(v[i]), vp[i] = v[i];
    fmpz_init(e);
    for (int k = lo; k < hi; ++k) {
      for (int i = 0; i < 3; ++i) fmpz_set_si(v[i], pts[3 * (size_t)k + i]);
      if (!fmpz_mpoly_evaluate_all_fmpz(e, s, vp, fc)) fmpz_zero(e);
      fmpz_get_mpz(r[(size_t)k].v, e);
    }
    for (int i = 0; i < 3; ++i) fmpz_clear(v[i]);
    fmpz_clear(e);
  };
  double t0 = now();
  std::vector<std::thread> th;
  for (int t = 1; t < workers; ++t) th.emplace_back(evaluate, t);
  evaluate(0);
  for (auto& x : th) x.join();
  row.first = row.warm = now() - t0;
  row.maxrel = exact_wrong(pts, r, n);
  row.peak_mb = peak_mb();
  row.ok = row.maxrel == 0;
  fmpz_mpoly_clear(s, fc);
  fmpz_mpoly_clear(b, fc);
  fmpz_mpoly_ctx_clear(fc);
  flint_cleanup();
  return row;
}
#endif

bool in_child(int side, int n, int p, int w, t_row& out) {
  int fd[2];
  if (pipe(fd) != 0) return false;
  fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    t_row r;
    switch (side) {
      case 0: r = run_zelk(n, p, w); break;
      case 1: r = run_loop(n, p, w); break;
      case 2: r = run_zelk_exact(n, p, w); break;
#ifdef ZELK_HAVE_FLINT
      case 3: r = run_flint_exact(n, p, w); break;
#endif
      default: break;
    }
    _exit(write(fd[1], &r, sizeof r) == (ssize_t)sizeof r ? 0 : 1);
  }
  close(fd[1]);
  const bool got = read(fd[0], &out, sizeof out) == (ssize_t)sizeof out;
  close(fd[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  return got && WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

std::string spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  char b[64];
  snprintf(b, sizeof b, "%.2f [%.2f %.2f]", v[v.size() / 2], v.front(), v.back());
  return b;
}
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int n = 82, p = 10000, runs = 5, ne = 30, q = 1000;
  std::vector<int> workers = {1, (int)std::thread::hardware_concurrency()};
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!strcmp(argv[i], "-N")) n = atoi(argv[i + 1]);
    else if (!strcmp(argv[i], "-p")) p = atoi(argv[i + 1]);
    else if (!strcmp(argv[i], "-n")) runs = atoi(argv[i + 1]);
    else if (!strcmp(argv[i], "-E")) ne = atoi(argv[i + 1]);
    else if (!strcmp(argv[i], "-q")) q = atoi(argv[i + 1]);
    else if (!strcmp(argv[i], "-w")) {
      workers.clear();
      for (char* s = strtok(argv[i + 1], ","); s; s = strtok(nullptr, ",")) workers.push_back(atoi(s));
    }
  }
  const long terms = (long)(n + 1) * (n + 2) * (n + 3) / 6;
  printf("(1+x+y+z)^%d: %ld terms at %d points, %d runs\n", n, terms, p, runs);
  printf("%-3s %10s %10s %10s %20s %20s %10s %10s %9s %9s\n", "w", "zelk 1st", "zelk warm", "loop", "warm/loop",
         "1st/loop", "z maxrel", "l maxrel", "z peakMB", "l peakMB");
  bool allok = true;
  for (int w : workers) {
    std::vector<t_row> z, l;
    for (int k = 0; k < runs; ++k) {
      t_row a, b;
      if (!in_child(0, n, p, w, a) || !in_child(1, n, p, w, b)) return 2;
      z.push_back(a);
      l.push_back(b);
      allok = allok && a.ok && b.ok;
    }
    std::vector<double> rw, rf, zf, zw, lt, zm, lm, zp, lp;
    for (int k = 0; k < runs; ++k) {
      rw.push_back(z[k].warm / l[k].warm);
      rf.push_back(z[k].first / l[k].warm);
      zf.push_back(z[k].first);
      zw.push_back(z[k].warm);
      lt.push_back(l[k].warm);
      zm.push_back(z[k].maxrel);
      lm.push_back(l[k].maxrel);
      zp.push_back(z[k].peak_mb);
      lp.push_back(l[k].peak_mb);
    }
    printf("%-3d %10.3f %10.3f %10.3f %20s %20s %10.1e %10.1e %9.0f %9.0f\n", w, median(zf), median(zw), median(lt),
           spread(rw).c_str(), spread(rf).c_str(), median(zm), median(lm), median(zp), median(lp));
  }
#ifdef ZELK_HAVE_FLINT
  const long eterms = (long)(ne + 1) * (ne + 2) * (ne + 3) / 6;
  printf("exact (1+x+y+z)^%d: %ld terms at %d integer points, %d runs, zelk against FLINT\n", ne, eterms, q, runs);
  printf("%-3s %10s %10s %10s %20s %20s %10s %10s %9s %9s\n", "w", "zelk 1st", "zelk warm", "flint", "warm/flint",
         "1st/flint", "z wrong", "f wrong", "z peakMB", "f peakMB");
  for (int w : workers) {
    std::vector<double> rw, rf, zf, zw, ft, zm, fm, zp, fp;
    for (int k = 0; k < runs; ++k) {
      t_row a, b;
      if (!in_child(2, ne, q, w, a) || !in_child(3, ne, q, w, b)) return 2;
      allok = allok && a.ok && b.ok;
      rw.push_back(a.warm / b.warm);
      rf.push_back(a.first / b.warm);
      zf.push_back(a.first);
      zw.push_back(a.warm);
      ft.push_back(b.warm);
      zm.push_back(a.maxrel);
      fm.push_back(b.maxrel);
      zp.push_back(a.peak_mb);
      fp.push_back(b.peak_mb);
    }
    printf("%-3d %10.3f %10.3f %10.3f %20s %20s %10.0f %10.0f %9.0f %9.0f\n", w, median(zf), median(zw), median(ft),
           spread(rw).c_str(), spread(rf).c_str(), median(zm), median(fm), median(zp), median(fp));
  }
#endif
  return allok ? 0 : 1;
}
