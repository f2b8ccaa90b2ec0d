// ODEX1: Gragg's modified midpoint rule with a smoothing step, extrapolated in
// h^2; the step size and the column count follow the work per unit step.
#include "numeric/integrators/odex1.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

constexpr int KM = 9;              // columns of the extrapolation table
constexpr int32_t STEP_LIMIT = 800;
constexpr double UROUND = 0x1p-52;
// The smallest tolerance the extrapolation can meet: a zero tolerance would
// make the error scale infinite and accept every step unchecked.
constexpr double EPS_MIN = 13 * UROUND;

// 1-based, up to line KM + 1: the steps of the midpoint rule in line j and the
// evaluations up to line j. Built once, on first use, by whichever thread.
struct t_odex1_tables {
  int NJ[KM + 2];
  int A[KM + 2];
};
t_odex1_tables make_tables() {
  t_odex1_tables t{};
  for (int j = 1; j <= KM + 1; ++j) {
    t.NJ[j] = 2 * j;
    t.A[j] = 1 + j * (j + 1);
  }
  return t;
}
const t_odex1_tables& tables() {
  static const t_odex1_tables t = make_tables();
  return t;
}

double min3r(double a, double b, double c) { return std::min(a, std::min(b, c)); }
double max3r(double a, double b, double c) { return std::max(a, std::max(b, c)); }
double max4r(double a, double b, double c, double d) { return std::max(std::max(a, b), std::max(c, d)); }

// One call's work storage: the extrapolation table and its step proposals.
struct t_odex1_work {
  int n;
  double* block;  // rows 1 .. KM of n values
  double* dz;     // f at the step start
  double* d;      // scratch derivative
  double* a;      // midpoint values
  double* b;
  double HH[KM + 2];
  double W[KM + 2];
  double* T(int j) { return block + size_t(j - 1) * n; }
};

// Line j of the table with the big step h; false when the right-hand side
// failed.
bool MIDEX(int j, double x, const double* y, double h, double hmax, t_integnum_rhs f, void* data, double& err,
           double epsd4, double posneg, t_odex1_work& w, stodex& st) {
  const int* NJ = tables().NJ;
  const int* A = tables().A;
  const int n = w.n;
  const double hj = h / NJ[j];
  for (int i = 0; i < n; ++i) {
    w.a[i] = y[i];
    w.b[i] = y[i] + hj * w.dz[i];
  }
  for (int m = 1; m < NJ[j]; ++m) {
    const double t = x + m * hj;
    const int ok = f(&w.n, &t, w.b, w.d, data);
    ++st.nfcn;
    if (!ok || zlk_errorflag()) return false;
    for (int i = 0; i < n; ++i) {
      const double next = w.a[i] + 2 * hj * w.d[i];
      w.a[i] = w.b[i];
      w.b[i] = next;
    }
  }
  const double t = x + h;
  const int ok = f(&w.n, &t, w.b, w.d, data);
  ++st.nfcn;
  if (!ok || zlk_errorflag()) return false;
  double* Tj = w.T(j);
  for (int i = 0; i < n; ++i) Tj[i] = (w.a[i] + w.b[i] + hj * w.d[i]) / 2;
  if (j == 1) return true;
  for (int l = j; l >= 2; --l) {
    const double q = double(NJ[j]) / NJ[l - 1];
    const double r = q * q - 1;
    double* Tl = w.T(l);
    double* Tm = w.T(l - 1);
    for (int i = 0; i < n; ++i) Tm[i] = Tl[i] + (Tl[i] - Tm[i]) / r;
  }
  const double* T1 = w.T(1);
  const double* T2 = w.T(2);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const double s = max4r(std::fabs(y[i]), std::fabs(T1[i]), 1e-6, UROUND / epsd4);
    const double v = (T1[i] - T2[i]) / s;
    sum += v * v;
  }
  err = std::sqrt(sum / n);
  const double e = 1.0 / (2 * j - 1);
  const double fmin = std::pow(0.02, e);
  const double q = std::min(4 / fmin, std::max(fmin, std::pow(err / epsd4, e) / 0.94));
  w.HH[j] = posneg * std::min(std::fabs(h / q), std::fabs(hmax));
  w.W[j] = A[j] / std::fabs(w.HH[j]);
  return true;
}

int initial_columns(double eps) {
  const double k = -0.6 * std::log10(eps) + 1.5;
  return k >= 8 ? 8 : k <= 3 ? 3 : int(k);
}

}  // namespace

stodex odex1(int n, t_integnum_rhs f, t_integnum_solout solout, double* px, double* y, double xend, double eps,
             double hmax, double* ph, void* data) {
  stodex st{};
  const int* NJ = tables().NJ;
  const int* A = tables().A;
  if (!(eps >= EPS_MIN)) eps = EPS_MIN;
  if (n < 1) {  // nothing to integrate
    *px = xend;
    return st;
  }
  if (n > INT32_MAX / (KM + 4)) zlk_fatalerror(375, -1LL);
  t_odex1_work w;
  w.n = n;
  const size_t count = size_t(KM + 4) * size_t(n);
  w.block = static_cast<double*>(zlk_malloc(count * sizeof(double), "SYSCHECKMALLOCSIZE"));
  w.dz = w.block + size_t(KM) * n;
  w.d = w.dz + n;
  w.a = w.d + n;
  w.b = w.a + n;
  std::fill(w.HH, w.HH + KM + 2, 0.0);
  std::fill(w.W, w.W + KM + 2, 0.0);

  double x = *px;
  const double epsd4 = 0.65 * eps;
  int k = initial_columns(eps);
  const double posneg = xend >= x ? 1.0 : -1.0;
  double h = posneg * min3r(std::fabs(*ph), std::fabs(hmax), std::fabs(xend - x));
  if (solout) solout(1, x, y, n, h, data);
  double err = 0;
  bool reject = false, last = false;
  int kc = 0;
  // The time reached is x + xlo: the roundings of the sums x + h are kept, so
  // that the steps add up to the span exactly.
  double xlo = 0;

  // The lines of one attempt; each label of the method is one state.
  enum { TOP, BASIC, HOPE, ACCEPT, REJECT, EXIT } next = TOP;
  double H1 = 0;
  const auto midex = [&](int j) { return MIDEX(j, x, y, h, hmax, f, data, err, epsd4, posneg, w, st); };
  const auto failrhs = [&] {
    st.failed = ODEX1_FAIL_RHS;
    return EXIT;
  };
  // The attempt's last line j: accepted when it converged, else otherwise.
  const auto lastline = [&](int j, decltype(next) otherwise) {
    kc = j;
    return !midex(j) ? failrhs() : err <= eps ? ACCEPT : otherwise;
  };
  while (next != EXIT) {
    switch (next) {
      case TOP: {
        H1 = std::fabs((xend - x) - xlo);
        st.kc = k;
        const double done = max3r(1.0, std::fabs(xend), std::fabs(x)) * UROUND;
        if (done >= H1) {
          next = EXIT;
          break;
        }
        h = min3r(std::fabs(h), H1, std::fabs(hmax));
        // a rest the end test would drop is taken in this step
        if (H1 - h <= done) h = H1;
        if (std::fabs(H1 - h) <= max3r(1.0, H1, h) * UROUND) last = true;
        h *= posneg;
        const int ok = f(&w.n, &x, y, w.dz, data);
        ++st.nfcn;
        if (!ok || zlk_errorflag()) {
          next = failrhs();
          break;
        }
        if (st.nstep == 0 || last) {
          ++st.nstep;
          next = HOPE;
          for (int j = 1; j <= k; ++j) {
            kc = j;
            if (!midex(j)) {
              next = failrhs();
              break;
            }
            if (j >= 2 && err <= eps) {
              next = ACCEPT;
              break;
            }
          }
          break;
        }
        ++st.nstep;
        next = BASIC;
        break;
      }
      case BASIC: {
        if (st.nstep >= STEP_LIMIT) {
          zlk_runerror(547, x, err, eps);
          st.failed = ODEX1_FAIL_STEPS;
          next = EXIT;
          break;
        }
        kc = k - 1;
        bool ok = true;
        for (int j = 1; ok && j <= k - 1; ++j) ok = midex(j);
        if (!ok) {
          next = failrhs();
          break;
        }
        if (k != 2 && !reject) {
          if (err <= eps) {
            next = ACCEPT;
            break;
          }
          const double r = NJ[k + 1] * NJ[k] / 4.0;
          if (err / eps > r * r) {
            next = REJECT;
            break;
          }
        }
        next = lastline(k, HOPE);
        break;
      }
      case HOPE: {
        const double r = NJ[k + 1] / 2.0;
        if (err / eps > r * r) {
          next = REJECT;
          break;
        }
        next = lastline(k + 1, REJECT);
        break;
      }
      case ACCEPT: {
        if (std::fabs(h) == H1) {
          x = xend;
          xlo = 0;
        } else {
          // two-sum of x and h, its rounding error carried with the earlier ones
          const double s = x + h, v = s - x;
          const double low = ((x - (s - v)) + (h - v)) + xlo;
          x = s + low;
          xlo = low - (x - s);
        }
        std::copy(w.T(1), w.T(1) + n, y);
        ++st.naccpt;
        if (solout) solout(st.naccpt + 1, x, y, n, h, data);
        int kopt;
        if (kc == 2) {
          kopt = reject ? 2 : 3;
        } else if (kc <= k) {
          kopt = kc;
          if (w.W[kc - 1] < 0.9 * w.W[kc]) kopt = kc - 1;
          if (w.W[kc] < 0.9 * w.W[kc - 1]) kopt = std::min(kc + 1, KM - 1);
        } else {
          kopt = kc - 1;
          if (kc > 3 && w.W[kc - 2] < 0.9 * w.W[kc - 1]) kopt = kc - 2;
          if (w.W[kc] < 0.9 * w.W[kopt]) kopt = std::min(kc, KM - 1);
        }
        if (reject) {
          k = std::min(kopt, kc);
          h = posneg * std::min(std::fabs(h), std::fabs(w.HH[k]));
          reject = false;
        } else {
          if (kopt <= kc)
            h = w.HH[kopt];
          else if (kc < k && w.W[kc] < 0.8 * w.W[kc - 1])
            h = w.HH[kc] * A[kopt + 1] / A[kc];
          else
            h = w.HH[kc] * A[kopt] / A[kc];
          k = kopt;
        }
        next = TOP;
        break;
      }
      case REJECT: {
        k = std::min(k, kc);
        if (k > 2 && w.W[k - 1] < 0.9 * w.W[k]) --k;
        ++st.nrejct;
        h = posneg * std::min(std::fabs(w.HH[k]), H1);
        reject = true;
        next = BASIC;
        break;
      }
      case EXIT: break;
    }
  }
  *ph = h;
  *px = x;
  free(w.block);
  return st;
}
