// ADAMS: one PECE step of the Adams-Bashforth predictor and Adams-Moulton
// corrector in backward differences; the corrected increment is added to the
// state as a double-double sum.
#include "numeric/integrators/adams.h"
#include <gmp.h>
#include <mpfr.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

constexpr int NCOEF = 21;  // j = 0 .. 20

// sum_{i<=j} g_i / (j + 1 - i) = rhs_j, solved exactly for g_j; each value is
// rounded once to the nearest double.
void fill_table(double* out, bool bashforth) {
  mpq_t g[NCOEF], term, sum;
  for (auto& q : g) mpq_init(q);
  mpq_init(term);
  mpq_init(sum);
  mpfr_t r;
  mpfr_init2(r, 53);
  for (int j = 0; j < NCOEF; ++j) {
    // g_j = rhs_j - sum_{i<j} g_i / (j + 1 - i)
    mpq_set_ui(sum, j == 0 || bashforth ? 1 : 0, 1);
    for (int i = 0; i < j; ++i) {
      mpq_set_ui(term, 1, unsigned(j + 1 - i));
      mpq_mul(term, term, g[i]);
      mpq_sub(sum, sum, term);
    }
    mpq_set(g[j], sum);
    mpfr_set_q(r, g[j], MPFR_RNDN);
    out[j] = mpfr_get_d(r, MPFR_RNDN);
  }
  mpfr_clear(r);
  for (auto& q : g) mpq_clear(q);
  mpq_clear(term);
  mpq_clear(sum);
}

double* table_alloc(long long count) {
  // the state block's bound keeps count within size_t; a failure is exhausted memory
  return static_cast<double*>(zlk_malloc(size_t(count) * sizeof(double), "SYSCHECKMALLOCSIZE"));
}

bool called(t_integnum_rhs f, int n, double t, const double* y, double* dy, void* data) {
  return f(&n, &t, y, dy, data) != 0 && !zlk_errorflag();
}

// Built once, on first use, by whichever thread.
struct t_adams_tables {
  double gamma[NCOEF];      // Adams-Bashforth
  double gammastar[NCOEF];  // Adams-Moulton
};
const t_adams_tables& tables() {
  static const t_adams_tables t = [] {
    t_adams_tables r{};
    fill_table(r.gamma, true);
    fill_table(r.gammastar, false);
    return r;
  }();
  return t;
}

}  // namespace

double two_sum(double a, double b, double* err) {
  const double s = a + b;
  const double v = s - a;
  *err = (a - (s - v)) + (b - v);
  return s;
}

double quick_two_sum(double a, double b, double* err) {
  const double s = a + b;
  *err = b - (s - a);
  return s;
}

double addrealreal(double value, double valueerr, double b, double* err) {
  double t;
  const double s = two_sum(value, b, &t);
  return quick_two_sum(s, t + valueerr, err);
}

void adams_free(double** D) {
  free(*D);
  *D = nullptr;
}

int adams(int n, t_integnum_rhs f, t_integnum_solout, int k, eadamsmethod, double*, double* y, double* e,
          double** F, double** D, double xnew, double h, void* data) {
  const double* gab = tables().gamma;
  const double* gstar = tables().gammastar;
  if (n < 1) return 1;
  if (k < 1 || k >= NCOEF) zlk_iceerror(1017, "adams", k);
  const size_t N = size_t(n);
  const auto row = [N](double* block, int j) { return block + size_t(j) * N; };
  if (!*D) {
    // The table, then room for one step's prediction and its differences.
    double* d = table_alloc((long long)(2 * k + 3) * n);
    double* m = table_alloc((long long)(k + 1) * (k + 1));
    const auto M = [m, k](int r, int c) -> double& { return m[r * (k + 1) + c]; };
    for (size_t i = 0; i < N; ++i) {
      for (int r = 1; r <= k; ++r) M(r, 0) = F[r - 1][i];
      for (int c = 1; c <= k - 1; ++c)
        for (int r = c + 1; r <= k; ++r) M(r, c) = M(r, c - 1) - M(r - 1, c - 1);
      for (int j = 0; j < k; ++j) row(d, j)[i] = M(k, j);
      row(d, k)[i] = 0;
    }
    free(m);
    *D = d;
  } else {
    double* d = *D;
    const double* fnew = F[k - 1];
    for (size_t i = 0; i < N; ++i) {
      double prev = row(d, 0)[i];
      row(d, 0)[i] = fnew[i];
      for (int j = 1; j < k; ++j) {
        const double old = row(d, j)[i];
        row(d, j)[i] = row(d, j - 1)[i] - prev;
        prev = old;
      }
    }
  }
  double* d = *D;
  // The predicted state, then the k + 1 differences of its derivative.
  double* yp = row(d, k + 1);
  double* P = row(d, k + 2);
  for (size_t i = 0; i < N; ++i) {
    double s = 0;
    for (int j = k - 1; j >= 0; --j) s += gab[j] * row(d, j)[i];
    yp[i] = y[i] + h * s;
  }
  int ok = called(f, n, xnew, yp, row(P, 0), data);
  if (ok) {
    for (int j = 1; j <= k; ++j)
      for (size_t i = 0; i < N; ++i) row(P, j)[i] = row(P, j - 1)[i] - row(d, j - 1)[i];
    for (size_t i = 0; i < N; ++i) {
      double s = 0;
      for (int j = k; j >= 0; --j) s += gstar[j] * row(P, j)[i];
      y[i] = addrealreal(y[i], e[i], h * s, &e[i]);
    }
    ok = called(f, n, xnew, y, F[k - 1], data);
  }
  return ok;
}
