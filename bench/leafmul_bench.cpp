// Products of two numeric-polynomial leaves of N terms (the leaves of the
// modes POLPV, dense, and POLYV, sparse), of integers, fractions and doubles,
// through the operation table as a statement's product reaches them, beside
// FLINT's fmpz_poly_mul (integers), fmpq_poly_mul (fractions) and a real-FFT
// product by FFTW of the same length (doubles: two forward real transforms,
// the pointwise product, one backward, on a plan made by the product).
//   a_j = 1 + (7919 j + 13) mod 1000, b_j = 1 + (104729 j + 7) mod 1000,
//   fractions over 1 + j mod 6, j < N, the coefficients of degree S j (S = 1:
//   runs; past 1, leaves with gaps, which the dense leaves and the
//   references hold over their whole spans, zeros between).
// Every run is a pair of fresh child processes, zelk then the reference, so
// that both see the same load: "cold" is the first product of the process
// with its result freed (FFTW's plans made there), "warm" the median of later
// ones. Ratios are zelk over the reference per pair: the median with the
// least and the greatest in brackets. zelk's result is checked cell by cell
// against FLINT's exact product outside the timing (the double operands are
// integers, whose products the transform gives exactly).
//
// -w sets the workers of both sides: zelk's _cpu, FLINT's and FFTW's threads;
// pin the program to as many processors.
//
// Usage: leafmul_bench [-N terms] [-S step] [-k int,rat,dbl] [-m polpv,polyv] [-n runs] [-r repeats] [-w workers]
#include <sys/resource.h>
#include <algorithm>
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
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "numbers/machine/machine.h"
#include "numbers/mp/mp.h"
#include "parallel/velta_grain.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polr_modes.h"
#include "polynomials/polynomials_startup.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/recpoly/recpoly.h"
#include "startup/zlk_startup.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz_poly.h>
#endif
#ifdef ZELK_HAVE_FFTW_BENCH
#include <fftw3.h>
#endif

namespace {

enum t_kind { K_INT, K_RAT, K_DBL };
const char* kKindName[] = {"int", "rat", "dbl"};

struct t_row {
  double cold = 0, warm = 0;
  long coldfaults = 0, warmfaults = 0;  // minor page faults of the first product and of the last
  long terms = 0, bad = 0;
  bool ok = false;
};

long num(int which, long j) { return 1 + ((which ? 104729 : 7919) * j + (which ? 7 : 13)) % 1000; }
long den(long j) { return 1 + j % 6; }
// the degrees' step, the same in every process of a run
long g_step = 1;

long faults() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

template <class F>
void time_it(t_row& row, int repeats, F product) {
  long f0 = faults();
  double t0 = bench_now();
  product();
  row.cold = bench_now() - t0;
  row.coldfaults = faults() - f0;
  std::vector<double> w;
  for (int i = 0; i < repeats; ++i) {
    f0 = faults();
    t0 = bench_now();
    product();
    w.push_back(bench_now() - t0);
    row.warmfaults = faults() - f0;
  }
  row.warm = bench_median(w);
}

// ---- zelk ----
struct t_zelk {
  t_cctx ctx;
  std::unique_ptr<t_variable> var;
  t_zelk(bool dense, int workers) {
    t_cctx::setLocalCctx(&ctx);
    zlk_startup_register();
    coef_vtable_init();
    coefzero_vtable_init();
    coefdbl_vtable_init();
    coefintmp_vtable_init();
    coefratmp_vtable_init();
    coefpolrdimm_vtable_init();
    coefpolrsimm_vtable_init();
    zlk_polytask_init();
    zlk_cpu_setscheduler(VELTA_setavailablecpu);  // as the start-up has _cpu reach the scheduler
    zlk_set_gcpu(workers);
    VELTA_setloadaware(false);
    ctx.setMode(dense ? ZLK_MODE_POLPV : ZLK_MODE_POLYV);
    var.reset(new t_variable("x"));
  }
};

template <class D>
D dense_leaf(t_variable* v, t_kind kind, int which, long n) {
  D p;
  p.init_set0(v, 0, (int)(g_step * (n - 1)));
  for (long j = 0; j < n; ++j) {
    auto& c = p.getarray()[g_step * j];
    if constexpr (std::is_same_v<typename D::elem_t, double>) c = (double)num(which, j);
    else if constexpr (std::is_same_v<typename D::elem_t, __mpz_struct[1]>) mpz_set_si(c, num(which, j));
    else {
      mpq_set_si(c, num(which, j), (unsigned long)(kind == K_RAT ? den(j) : 1));
      mpq_canonicalize(c);
    }
  }
  return p;
}

#ifdef ZELK_HAVE_FLINT
// FLINT's exact product of the operands.
void exact(fmpq_poly_t r, t_kind kind, long n) {
  fmpq_poly_t a, b;
  fmpq_poly_init(a), fmpq_poly_init(b);
  for (long j = n - 1; j >= 0; --j) {
    const unsigned long d = kind == K_RAT ? (unsigned long)den(j) : 1;
    fmpq_t q;
    fmpq_init(q);
    fmpq_set_si(q, num(0, j), d);
    fmpq_poly_set_coeff_fmpq(a, g_step * j, q);
    fmpq_set_si(q, num(1, j), d);
    fmpq_poly_set_coeff_fmpq(b, g_step * j, q);
    fmpq_clear(q);
  }
  fmpq_poly_mul(r, a, b);
  fmpq_poly_clear(a), fmpq_poly_clear(b);
}

// The cells of the dense leaf against the exact product: the count of those
// that differ.
template <class D>
long differs(const D& p, const fmpq_poly_t r) {
  long bad = std::abs((long)p.getlen() - (long)fmpq_poly_length(r)) + (p.getdegreemin() != 0);
  mpq_t e, c;
  mpq_init(e), mpq_init(c);
  for (long d = 0; d < std::min<long>(p.getlen(), fmpq_poly_length(r)); ++d) {
    fmpq_poly_get_coeff_mpq(e, r, d);
    const auto& v = p.getarray()[d];
    if constexpr (std::is_same_v<typename D::elem_t, double>) mpq_set_d(c, v);
    else if constexpr (std::is_same_v<typename D::elem_t, __mpz_struct[1]>) mpq_set_z(c, v);
    else mpq_set(c, v);
    bad += !mpq_equal(e, c);
  }
  mpq_clear(e), mpq_clear(c);
  return bad;
}
#endif

template <class D, class S>
t_row run_zelk(t_kind kind, bool dense, long n, int repeats, int workers) {
  t_row row;
  t_zelk z(dense, workers);
  auto make = [&](int which) {
    D d = dense_leaf<D>(z.var.get(), kind, which, n);
    if (dense) return move2coef(d);
    S s;
    polrsimm_pleintocreu(s, d);
    d.clear();
    return move2coef(s);
  };
  coef a = make(0), b = make(1);
  // the workers allowed as a statement's product allows them
  const int par = z.ctx.couldbeparallel() ? 1 : 0;
  auto product = [&]() { return coef_rec(a).mulnotr[(unsigned char)b.flag](&z.ctx, &a, 1, &b, 1, par); };
  time_it(row, repeats, [&] {
    coef r = product();
    annulcoef(&r);
  });
  coef r = product();
  row.terms = (long)coeffs_count(&r);
#ifdef ZELK_HAVE_FLINT
  fmpq_poly_t e;
  fmpq_poly_init(e);
  exact(e, kind, n);
  if (dense) {
    row.bad = differs(coef2type<D>(r), e);
  } else {
    D d;
    polrsimm_creutoplein(d, coef2type<S>(r));
    row.bad = differs(d, e);
    d.clear();
  }
  fmpq_poly_clear(e);
#endif
  row.ok = row.bad == 0;
  annulcoef(&r);
  annulcoef(&a);
  annulcoef(&b);
  return row;
}

// ---- the references ----
#ifdef ZELK_HAVE_FLINT
t_row run_flint(t_kind kind, long n, int repeats, int workers) {
  t_row row;
  flint_set_num_threads(workers);
  if (kind == K_INT) {
    fmpz_poly_t a, b;
    fmpz_poly_init(a), fmpz_poly_init(b);
    for (long j = n - 1; j >= 0; --j)
      fmpz_poly_set_coeff_si(a, g_step * j, num(0, j)), fmpz_poly_set_coeff_si(b, g_step * j, num(1, j));
    time_it(row, repeats, [&] {
      fmpz_poly_t r;
      fmpz_poly_init(r);
      fmpz_poly_mul(r, a, b);
      row.terms = fmpz_poly_length(r);
      fmpz_poly_clear(r);
    });
    fmpz_poly_clear(a), fmpz_poly_clear(b);
  } else {
    fmpq_poly_t a, b;
    fmpq_poly_init(a), fmpq_poly_init(b);
    for (long j = n - 1; j >= 0; --j) {
      fmpq_t q;
      fmpq_init(q);
      fmpq_set_si(q, num(0, j), (unsigned long)den(j));
      fmpq_poly_set_coeff_fmpq(a, g_step * j, q);
      fmpq_set_si(q, num(1, j), (unsigned long)den(j));
      fmpq_poly_set_coeff_fmpq(b, g_step * j, q);
      fmpq_clear(q);
    }
    time_it(row, repeats, [&] {
      fmpq_poly_t r;
      fmpq_poly_init(r);
      fmpq_poly_mul(r, a, b);
      row.terms = fmpq_poly_length(r);
      fmpq_poly_clear(r);
    });
    fmpq_poly_clear(a), fmpq_poly_clear(b);
  }
  row.ok = true;
  return row;
}
#endif

#ifdef ZELK_HAVE_FFTW_BENCH
// The product as FFTW's users write it: arrays and plans of the padded
// length L (2^p 3^q 5^r, as FFTW transforms fastest) made by the first
// product, kept for the later ones.
t_row run_fftw(long terms, int repeats, int workers) {
  t_row row;
  if (workers > 1 && fftw_init_threads()) fftw_plan_with_nthreads(workers);
  // the leaves over their spans
  const long n = g_step * (terms - 1) + 1;
  std::vector<double> a((size_t)n, 0.0), b((size_t)n, 0.0);
  for (long j = 0; j < terms; ++j)
    a[(size_t)(g_step * j)] = (double)num(0, j), b[(size_t)(g_step * j)] = (double)num(1, j);
  long L = 2 * n - 1;
  for (long best = 0, p2 = 2; p2 < 4 * n; p2 *= 2)
    for (long p3 = p2; p3 < 4 * n; p3 *= 3)
      for (long p5 = p3; p5 < 4 * n; p5 *= 5)
        if (p5 >= 2 * n - 1 && (!best || p5 < best)) best = L = p5;
  std::vector<double> r((size_t)(2 * n - 1));
  fftw_plan f = nullptr, g = nullptr;
  double* re = nullptr;
  fftw_complex *X = nullptr, *Y = nullptr;
  time_it(row, repeats, [&] {
    if (!re) {
      re = fftw_alloc_real((size_t)L);
      X = fftw_alloc_complex((size_t)L / 2 + 1);
      Y = fftw_alloc_complex((size_t)L / 2 + 1);
    }
    if (!f) f = fftw_plan_dft_r2c_1d((int)L, re, X, FFTW_ESTIMATE);
    if (!g) g = fftw_plan_dft_c2r_1d((int)L, X, re, FFTW_ESTIMATE);
    std::copy(a.begin(), a.end(), re);
    std::fill(re + n, re + L, 0.0);
    fftw_execute_dft_r2c(f, re, X);
    std::copy(b.begin(), b.end(), re);
    std::fill(re + n, re + L, 0.0);
    fftw_execute_dft_r2c(f, re, Y);
    const double s = 1.0 / (double)L;
    for (long k = 0; k <= L / 2; ++k) {
      const double xr = X[k][0], xi = X[k][1], yr = Y[k][0], yi = Y[k][1];
      X[k][0] = (xr * yr - xi * yi) * s, X[k][1] = (xr * yi + xi * yr) * s;
    }
    fftw_execute_dft_c2r(g, X, re);
    for (long k = 0; k < 2 * n - 1; ++k) r[(size_t)k] = std::nearbyint(re[k]);
  });
  fftw_destroy_plan(f), fftw_destroy_plan(g);
  fftw_free(re), fftw_free(X), fftw_free(Y);
  row.terms = 2 * n - 1;
  row.ok = true;
  return row;
}
#endif

bool in_child(const char* side, t_kind kind, bool dense, long n, int repeats, int workers, t_row& out) {
  return bench_in_child({"leafmul_bench", "--child", side, kKindName[kind], dense ? "1" : "0", std::to_string(n),
                         std::to_string(repeats), std::to_string(workers), std::to_string(g_step)},
                        9, out);
}

// leafmul_bench --child z|f|w kind dense n repeats workers step fd
int child(char** argv) {
  g_step = std::max(1L, atol(argv[8]));
  const t_kind kind = !strcmp(argv[3], "int") ? K_INT : !strcmp(argv[3], "rat") ? K_RAT : K_DBL;
  const bool dense = atoi(argv[4]) != 0;
  const long n = atol(argv[5]);
  const int repeats = atoi(argv[6]);
  const int workers = std::max(1, atoi(argv[7]));
  t_row r;
  if (!strcmp(argv[2], "z")) {
    if (kind == K_INT) r = run_zelk<t_polrdintmp, t_polrsintmp>(kind, dense, n, repeats, workers);
    else if (kind == K_RAT) r = run_zelk<t_polrdratmp, t_polrsratmp>(kind, dense, n, repeats, workers);
    else r = run_zelk<t_polrddbl, t_polrsdbl>(kind, dense, n, repeats, workers);
  }
#ifdef ZELK_HAVE_FLINT
  if (!strcmp(argv[2], "f")) r = run_flint(kind, n, repeats, workers);
#endif
#ifdef ZELK_HAVE_FFTW_BENCH
  if (!strcmp(argv[2], "w")) r = run_fftw(n, repeats, workers);
#endif
  const int fd = atoi(argv[9]);
  return write(fd, &r, sizeof r) == (ssize_t)sizeof r ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 10 && !strcmp(argv[1], "--child")) return child(argv);
  long n = 100000;
  int runs = 5, repeats = 5, workers = 1;
  std::vector<t_kind> kinds;
  std::vector<bool> modes;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!strcmp(argv[i], "-N")) n = std::max(1L, atol(argv[i + 1]));
    else if (!strcmp(argv[i], "-S")) g_step = std::max(1L, atol(argv[i + 1]));
    else if (!strcmp(argv[i], "-n")) runs = std::max(1, atoi(argv[i + 1]));
    else if (!strcmp(argv[i], "-r")) repeats = std::max(1, atoi(argv[i + 1]));
    else if (!strcmp(argv[i], "-w")) workers = std::max(1, atoi(argv[i + 1]));
    else if (!strcmp(argv[i], "-k"))
      for (char* s = strtok(argv[i + 1], ","); s; s = strtok(nullptr, ","))
        kinds.push_back(!strcmp(s, "int") ? K_INT : !strcmp(s, "rat") ? K_RAT : K_DBL);
    else if (!strcmp(argv[i], "-m"))
      for (char* s = strtok(argv[i + 1], ","); s; s = strtok(nullptr, ",")) modes.push_back(!strcmp(s, "polpv"));
  }
  if (kinds.empty()) kinds = {K_INT, K_RAT, K_DBL};
  if (modes.empty()) modes = {true, false};
  printf("# leaves of %ld terms %ld degree(s) apart, %d worker(s); times in ms, medians of %d pairs of runs", n, g_step, workers, runs);
  printf(" (warm: median of %d products)\n", repeats);
  printf("# ratios zelk/reference: median [least greatest]; reference: FLINT (int, rat), FFTW real FFT (dbl)\n");
  printf("%-4s %-5s %5s | %8s %8s %-18s | %8s %8s %-18s | %13s %13s | %8s %s\n", "kind", "mode", "load", "z cold",
         "R cold", "ratio", "z warm", "R warm", "ratio", "faults z: cold", "warm, R: cold warm", "terms", "check");
  bool good = true;
  for (t_kind kind : kinds)
    for (bool dense : modes) {
      const double l = bench_loadavg();
      std::vector<t_row> zs, rs;
      bool zok = true, rok = true;
      for (int run = 0; run < runs; ++run) {
        t_row z, r;
        zok = in_child("z", kind, dense, n, repeats, workers, z) && z.ok && zok;
        rok = in_child(kind == K_DBL ? "w" : "f", kind, dense, n, repeats, workers, r) && r.ok && rok;
        zs.push_back(z), rs.push_back(r);
      }
      // with gaps the references count the zeros of their spans: zelk's own
      // check against the exact product stands alone
      const bool rowgood = zok && (!rok || g_step > 1 || zs[0].terms == rs[0].terms);
      printf("%-4s %-5s %5.1f | %8.2f %8.2f %-18s | %8.2f %8.2f %-18s | %6ld %6ld %6ld %6ld | %8ld %s\n", kKindName[kind],
             dense ? "POLPV" : "POLYV", l, 1e3 * bench_median_of(zs, &t_row::cold),
             rok ? 1e3 * bench_median_of(rs, &t_row::cold) : NAN, rok ? bench_spread_of(zs, rs, &t_row::cold).c_str() : "-",
             1e3 * bench_median_of(zs, &t_row::warm), rok ? 1e3 * bench_median_of(rs, &t_row::warm) : NAN,
             rok ? bench_spread_of(zs, rs, &t_row::warm).c_str() : "-", zs[0].coldfaults, zs[0].warmfaults,
             rs[0].coldfaults, rs[0].warmfaults, zs[0].terms,
             rowgood ? "ok" : "FAILED");
      fflush(stdout);
      good = good && rowgood;
    }
  return good ? 0 : 1;
}
