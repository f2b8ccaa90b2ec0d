// Interpolation. Each new abscissa lands on its own piece whatever order they
// come in: the linear and spline pieces are found by bisection, the windows of
// the quadratic and Hermite methods are walked with the abscissas in ascending
// order (an index sort); the values are stored at their positions. The
// linear, quadratic and Hermite methods read the table upwards from its
// smallest abscissa, a descending table from its end, and refuse a table that
// is not monotone; the spline sorts its table.
#include "numeric/interpol/interpol.h"
#include <cmath>
#include <cstdlib>
#include <vector>
#include "numeric/vectors/vecnumdbl.h"
#include "runtime/errors/errors.h"

namespace {

constexpr int ZLK_ERR_INTERPOL_MONOTONE = 734;

int s_interpol_verif(const t_vecnumdbl* x, const t_vecnumdbl* y, const t_vecnumdbl* t, long long minimum) {
  if (x->getSize() != y->getSize()) return zlk_runerror(143), 0;
  if (x->getSize() == 0 || t->getSize() == 0) return zlk_runerror(228), 0;
  if (minimum <= 1) return zlk_runerror(388, int(minimum)), 0;
  if ((long long)x->getSize() < minimum) {
    const char* name = x->getName();
    return zlk_runerror(229, name ? name : "", minimum), 0;
  }
  return 1;
}

// The ascending order of t (NaN first), 0-based; false after a run-time error.
bool ascending(const t_vecnumdbl* v, std::vector<unsigned>& order) {
  order.resize(v->getSize());
  if (!v->Vqsort_index(order.data())) return false;
  for (unsigned& k : order) --k;
  return true;
}

// The table seen from its smallest abscissa: X(i) is the i-th point upwards.
struct t_table {
  const double* x;
  const double* y;
  size_t n;
  bool descending;
  size_t at(size_t i) const { return descending ? n - 1 - i : i; }
  double X(size_t i) const { return x[at(i)]; }
};

// Descending when the first abscissa is above the last, else ascending (a
// table that starts with a run of equal abscissas keeps its direction);
// equal neighbours are allowed.
bool monotone(t_table& tab) {
  tab.descending = tab.n > 1 && tab.x[0] > tab.x[tab.n - 1];
  for (size_t i = 0; i + 1 < tab.n; ++i)
    if (!(tab.descending ? tab.x[i] >= tab.x[i + 1] : tab.x[i] <= tab.x[i + 1])) {
      zlk_runerror(ZLK_ERR_INTERPOL_MONOTONE, int(i + 2));
      return false;
    }
  return true;
}

// The first of the pieces 0 .. last whose upper end up(p) is at or above v;
// last when none is (v above the table, or NaN).
template <class Up>
size_t first_piece_reaching(double v, size_t last, Up up) {
  size_t lo = 0, hi = last;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (v <= up(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

void interpol_linear(const t_table& tab, const double* t, size_t m, double* out) {
  for (size_t k = 0; k < m; ++k) {
    const size_t p = first_piece_reaching(t[k], tab.n - 2, [&tab](size_t j) { return tab.X(j + 1); });
    const double x0 = tab.X(p), x1 = tab.X(p + 1);
    const double y0 = tab.y[tab.at(p)], y1 = tab.y[tab.at(p + 1)];
    // from the piece's own end: an intercept at 0 would cancel away the
    // digits of tables far from 0 (times in days since an epoch)
    out[k] = y0 + (t[k] - x0) * ((y1 - y0) / (x1 - x0));
  }
}

// The windows of m + 1 consecutive points (quadratic: m = 2), walked upwards;
// each window's Newton coefficients are computed when the walk reaches it.
struct t_windows {
  const t_table& tab;
  int m;
  size_t count;  // n - m windows
  size_t current = SIZE_MAX;
  std::vector<double> c;
  t_windows(const t_table& t, int order) : tab(t), m(order), count(t.n - order), c(size_t(order) + 1) {}
  // The first point, in the table's own order, of upward window w.
  size_t first(size_t w) const { return tab.descending ? tab.n - 1 - w - m : w; }
  double value(size_t w, double t) {
    const size_t s = first(w);
    if (w != current) {
      interherm(m, tab.x + s, tab.y + s, c.data());
      current = w;
    }
    double v = 0;
    for (int j = m; j >= 0; --j) v = v * (t - tab.x[s + j]) + c[j];
    return v;
  }
};

// Odd orders keep t between the window's two middle points; even orders
// centre the window on the point nearest to t, ties moving on.
void interpol_windows(const t_table& tab, int m, const double* t, const std::vector<unsigned>& order,
                      double* out) {
  t_windows win(tab, m);
  const size_t lastw = win.count - 1;
  const size_t lower = size_t(m - 1) / 2;            // guard below
  const size_t upper = tab.n - size_t(m) / 2 - 1;    // guard above
  size_t w = 0;
  for (unsigned k : order) {
    const double v = t[k];
    if (v < tab.X(lower)) {
      out[k] = win.value(0, v);
      continue;
    }
    if (!(v <= tab.X(upper))) {  // above, or NaN
      out[k] = win.value(lastw, v);
      continue;
    }
    if (m % 2) {
      while (w < lastw && v >= tab.X(w + lower + 1)) ++w;
    } else {
      double d = v - tab.X(w + lower + 1);
      while (w <= lastw && std::fabs(v - tab.X(w + lower + 2)) <= d) {
        d = std::fabs(v - tab.X(w + lower + 2));
        ++w;
      }
      if (w > lastw) w = lastw;
    }
    out[k] = win.value(w, v);
  }
}

void interpol_spline(const t_vecnumdbl* vx, const double* y, const double* t, size_t m, double* out) {
  std::vector<unsigned> s;
  if (!ascending(vx, s)) return;
  const double* x = vx->getdata();
  const size_t n = s.size();
  std::vector<double> h(n - 1), d(n - 1), M(n, 0.0), u(n, 0.0);
  for (size_t i = 0; i + 1 < n; ++i) {
    h[i] = x[s[i + 1]] - x[s[i]];
    d[i] = y[s[i + 1]] - y[s[i]];
  }
  for (size_t i = 1; i + 1 < n; ++i) {
    const double w = x[s[i + 1]] - x[s[i - 1]];
    const double sigma = h[i - 1] / w;
    const double p = sigma * M[i - 1] + 2;
    M[i] = (sigma - 1) / p;
    u[i] = (6 * (d[i] / h[i] - d[i - 1] / h[i - 1]) / w - sigma * u[i - 1]) / p;
  }
  M[n - 1] = 0;
  for (size_t i = n - 1; i-- > 0;) M[i] = u[i] + M[i] * M[i + 1];
  for (size_t k = 0; k < m; ++k) {
    const double v = t[k];
    if (std::isnan(v)) {
      out[k] = v;
      continue;
    }
    const size_t j = first_piece_reaching(v, n - 2, [x, &s](size_t i) { return x[s[i + 1]]; });
    const double A = (x[s[j + 1]] - v) / h[j], B = (v - x[s[j]]) / h[j];
    out[k] = A * y[s[j]] + B * y[s[j + 1]] + h[j] * h[j] * ((A * A * A - A) * M[j] + (B * B * B - B) * M[j + 1]) / 6;
  }
}

}  // namespace

void interherm(int m, const double* x, const double* y, double* c) {
  std::vector<double> tau(size_t(m) + 1);
  std::vector<int> start(size_t(m) + 1);
  for (int j = 0; j <= m; ++j) {
    start[j] = j > 0 && x[j] == x[j - 1] ? start[j - 1] : j;
    tau[j] = y[start[j]];
  }
  c[0] = tau[0];
  double factorial = 1;
  for (int k = 1; k <= m; ++k) {
    factorial *= k;
    for (int i = 0; i <= m - k; ++i)
      tau[i] = x[i] != x[i + k] ? (tau[i] - tau[i + 1]) / (x[i] - x[i + k]) : y[start[i] + k] / factorial;
    c[k] = tau[0];
  }
}

t_vecnumdbl* interpol(t_einterpol method, const t_vecnumdbl* x, const t_vecnumdbl* y, const t_vecnumdbl* t,
                      int order) {
  long long minimum;
  switch (method) {
    case INTERPOL_LINEAR: minimum = 2; break;
    case INTERPOL_QUADRATIC: minimum = 3; break;
    case INTERPOL_SPLINE: minimum = 2; break;
    case INTERPOL_HERMITE: minimum = (long long)order + 1; break;
    default: zlk_runerror(1031, "interpol"); return nullptr;
  }
  if (!s_interpol_verif(x, y, t, minimum)) return nullptr;
  t_table tab{x->getdata(), y->getdata(), x->getSize(), false};
  if (method != INTERPOL_SPLINE && !monotone(tab)) return nullptr;
  // the windows are walked upwards: their new abscissas in ascending order
  std::vector<unsigned> visit;
  if ((method == INTERPOL_QUADRATIC || method == INTERPOL_HERMITE) && !ascending(t, visit)) return nullptr;
  auto* r = new t_vecnumdbl(nullptr, t->getSize());
  double* out = r->getdata();
  const size_t m = t->getSize();
  switch (method) {
    case INTERPOL_LINEAR: interpol_linear(tab, t->getdata(), m, out); break;
    case INTERPOL_QUADRATIC: interpol_windows(tab, 2, t->getdata(), visit, out); break;
    case INTERPOL_SPLINE: interpol_spline(x, y->getdata(), t->getdata(), m, out); break;
    case INTERPOL_HERMITE: interpol_windows(tab, order, t->getdata(), visit, out); break;
  }
  if (zlk_errorflag()) {
    r->Vdelete();
    return nullptr;
  }
  return r;
}
