#include "numbers/functions/hypergeo.h"
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include "coef/coef_reptypes.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/intlib/bias.h"
#include "numbers/machine/dblcoef.h"
#include "numbers/common/gmpmem.h"
#include "numbers/mpfr/fpmpcoef.h"
#include "numbers/intervals/intdblcoef.h"
#include "numbers/machine/quadcoef.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

namespace {

constexpr double EPS = 1e-20;

// |j| of a 32-bit index: in 64 bits, so that -2^31 and the sums built on it
// cannot overflow.
int64_t absindex(int j) { return j < 0 ? -(int64_t)j : j; }

// The run-time error of a series stopped at the cap.
void notconverged(const char* who) { zlk_runerror(709, who, ZLK_HYP_MAXTERMS); }

// The prefactors are running products of one step per unit of an index. A
// product that is zero or not a number stays so, and ends early; one still
// going after ZLK_HYP_MAXTERMS steps is refused, as the series would be.
struct t_steps {
  int64_t done = 0;
  bool refused = false;
  // Whether step number done + 1 is taken.
  bool next(bool settled) {
    if (settled || refused) return false;
    if (++done > ZLK_HYP_MAXTERMS) return refused = true, false;
    return true;
  }
};
void toomanysteps(const char* who, int64_t index) { zlk_runerror(791, who, (long long)index, ZLK_HYP_MAXTERMS); }
bool settled(double d) { return d == 0 || std::isnan(d); }

// ---- doubles ----

// The sum and, for the interval forms, an estimate of its error: the tail after
// the last term (geometric with the last ratio of terms) and the rounding of
// every step.
struct t_dblsum {
  double sum;
  double error;
  bool ok;
};

bool nonpositive_integer(double x) { return x <= 0 && x == std::floor(x); }

// Whether a series that has not ended on a zero term by now never converges:
// past |a| + |b| + |c| + 2 terms no numerator factor can vanish any more, and
// then the series converges only inside the unit disc, at z = 1 when
// c - a - b > 0 and at z = -1 when c - a - b > -1.
struct t_divergence {
  bool never;
  double after;
  t_divergence(double a, double b, double c, double z)
      : never(std::fabs(z) > 1 || (z == 1 && !(c - a - b > 0)) || (z == -1 && !(c - a - b > -1))),
        after(std::fabs(a) + std::fabs(b) + std::fabs(c) + 2) {}
  bool reached(double k) const { return never && k > after; }
};

// The power series itself.
t_dblsum hyp2f1_series(double a, double b, double c, double z) {
  const t_divergence diverges(a, b, c, z);
  double A = a, B = b, C = c, k = 1, S = 1, T = 1, absum = 1;
  int n = 0;
  for (;;) {
    T = T * ((A * B * z) / (C * k));
    S = S + T;
    absum += std::fabs(T);
    A += 1, B += 1, C += 1, k += 1;
    ++n;
    const double q = T / S;
    if (!(std::fabs(q) > EPS)) break;  // converged, or not a number
    if (n >= ZLK_HYP_MAXTERMS || diverges.reached(k)) return {S, INFINITY, false};
  }
  const double r = std::fabs((A * B * z) / (C * k));
  const double tail = r < 1 ? std::fabs(T) * r / (1 - r) : INFINITY;
  return {S, tail + 4 * (double)(n + 1) * DBL_EPSILON * absum, true};
}

// Two places where the series converges too slowly for its tolerance get a
// closed form: below z = -1/2 Pfaff's transformation
// 2F1(a, b; c; z) = (1 - z)^-a 2F1(a, c - b; c; z / (z - 1)) sums at |w| <= 1/2,
// and at z = 1 Gauss's sum G(c) G(c - a - b) / (G(c - a) G(c - b)).
t_dblsum hyp2f1_dbl(double a, double b, double c, double z) {
  if (z < -0.5 && z >= -1 && !(z == -1 && !(c - a - b > -1))) {
    const t_dblsum s = hyp2f1_series(a, c - b, c, z / (z - 1));
    const double p = std::pow(1 - z, -a), v = s.sum * p;
    return {v, s.error * std::fabs(p) + 4 * DBL_EPSILON * std::fabs(v), s.ok};
  }
  if (z == 1 && c - a - b > 0 && !nonpositive_integer(c)) {
    if (nonpositive_integer(c - a) || nonpositive_integer(c - b)) return {0, 0, true};
    const double g = std::tgamma(c) * std::tgamma(c - a - b) / (std::tgamma(c - a) * std::tgamma(c - b));
    if (std::isfinite(g)) return {g, 32 * DBL_EPSILON * std::fabs(g), true};
  }
  return hyp2f1_series(a, b, c, z);
}

// (s)_j / j! * alpha^j computed as the running product of one step per unit.
double lapprefactor(double s, int64_t j, double alpha, t_steps& steps) {
  double d = 1, c = s, e = 1;
  for (int64_t i = 1; i <= j && steps.next(settled(d)); ++i, c += 1, e += 1) d = ((c * alpha) * d) / e;
  return d;
}

}  // namespace

double hyp2f1(double a, double b, double c, double z, bool& ok) {
  t_dblsum r = hyp2f1_dbl(a, b, c, z);
  ok = r.ok;
  return r.sum;
}

double lapHyp(double s, int j, double alpha, bool& ok) {
  ok = true;
  if (alpha >= 1) return INFINITY;
  if (alpha <= -1) return -INFINITY;
  const int64_t k = absindex(j);
  t_steps steps;
  const double d = lapprefactor(s, k, alpha, steps);
  if (steps.refused) return toomanysteps("lapcoef", k), 0;
  return hyp2f1(s, s + (double)k, (double)k + 1, alpha * alpha, ok) * (d + d);
}

double lapPhi(double s, int j, int n, double alpha, bool& ok) {
  const int64_t k = absindex(j);
  t_steps steps;
  double d = 1, c = s, e = 1;
  for (int64_t i = 1; i <= n && steps.next(settled(d)); ++i, c += 1, e += 1) d = (d * c) / e;
  d = d * d;
  for (int64_t i = 1; i <= k && steps.next(settled(d)); ++i, c += 1, e += 1) d = (d * c) / e;
  if (steps.refused) return toomanysteps("lapphi", (int64_t)n + k), 0;
  d = 2 * d;
  return hyp2f1(s + n, s + n + (double)k, (double)n + (double)k + 1, alpha * alpha, ok) * d;
}

namespace {

// ---- MPFR at the context precision ----

struct t_mpfr {
  mpfr_t v;
  t_mpfr() { mpfr_init2(v, (mpfr_prec_t)t_cctx::getLocalCctx()->getMpfrBitPrecision()); }
  ~t_mpfr() { mpfr_clear(v); }
  operator mpfr_ptr() { return v; }
};

bool nonpositive_integer(mpfr_srcptr x) { return mpfr_sgn(x) <= 0 && mpfr_integer_p(x); }

// r = 2F1(a, b; c; z) to the tolerance of the context precision, summed as the
// power series.
bool hyp2f1_fpmp_series(mpfr_ptr r, mpfr_srcptr a, mpfr_srcptr b, mpfr_srcptr c, mpfr_srcptr z) {
  t_mpfr tol, T, A, B, C, K, D, N, R;
  mpfr_sub(D, c, a, MPFR_RNDN);
  mpfr_sub(D, D, b, MPFR_RNDN);
  const t_divergence diverges(mpfr_get_d(a, MPFR_RNDN), mpfr_get_d(b, MPFR_RNDN), mpfr_get_d(c, MPFR_RNDN),
                              mpfr_get_d(z, MPFR_RNDN));
  // the unit circle is decided on the exact c - a - b, not on its double
  const bool oncircle = mpfr_cmpabs_ui(z, 1) == 0;
  const bool never = oncircle ? (mpfr_sgn(z) > 0 ? mpfr_sgn(D.v) <= 0 : mpfr_cmp_si(D, -1) <= 0) : diverges.never;
  getepsilon(tol);
  mpfr_div_ui(tol, tol, 10000, MPFR_RNDN);
  mpfr_set_ui(r, 1, MPFR_RNDN);
  mpfr_set_ui(T, 1, MPFR_RNDN);
  mpfr_set(A, a, MPFR_RNDN);
  mpfr_set(B, b, MPFR_RNDN);
  mpfr_set(C, c, MPFR_RNDN);
  mpfr_set_ui(K, 1, MPFR_RNDN);
  for (int n = 1;; ++n) {
    mpfr_mul(D, C, K, MPFR_RNDN);
    mpfr_mul(N, A, B, MPFR_RNDN);
    mpfr_mul(N, N, z, MPFR_RNDN);
    mpfr_div(N, N, D, MPFR_RNDN);
    mpfr_mul(T, T, N, MPFR_RNDN);
    mpfr_add(r, r, T, MPFR_RNDN);
    for (mpfr_ptr p : {A.v, B.v, C.v, K.v}) mpfr_add_ui(p, p, 1, MPFR_RNDN);
    mpfr_div(R, T, r, MPFR_RNDN);
    mpfr_abs(R, R, MPFR_RNDN);
    if (!mpfr_greater_p(R, tol)) return true;  // converged, or not a number
    if (n >= ZLK_HYP_MAXTERMS || (never && n + 1 > diverges.after)) return false;
  }
}

// The same closed forms as the double summation where the series is slow.
bool hyp2f1_fpmp(mpfr_ptr r, mpfr_srcptr a, mpfr_srcptr b, mpfr_srcptr c, mpfr_srcptr z) {
  t_mpfr cab, w, p, g;
  mpfr_sub(cab, c, a, MPFR_RNDN);
  mpfr_sub(cab, cab, b, MPFR_RNDN);
  if (mpfr_cmp_d(z, -0.5) < 0 && mpfr_cmp_si(z, -1) >= 0 && !(mpfr_cmp_si(z, -1) == 0 && mpfr_cmp_si(cab, -1) <= 0)) {
    mpfr_sub_ui(w, z, 1, MPFR_RNDN);
    mpfr_div(w, z, w, MPFR_RNDN);
    mpfr_sub(g, c, b, MPFR_RNDN);
    if (!hyp2f1_fpmp_series(r, a, g, c, w)) return false;
    mpfr_ui_sub(p, 1, z, MPFR_RNDN);
    mpfr_neg(g, a, MPFR_RNDN);
    mpfr_pow(p, p, g, MPFR_RNDN);
    mpfr_mul(r, r, p, MPFR_RNDN);
    return true;
  }
  if (mpfr_cmp_ui(z, 1) == 0 && mpfr_sgn(cab.v) > 0 && !nonpositive_integer(c)) {
    mpfr_sub(w, c, a, MPFR_RNDN);
    mpfr_sub(p, c, b, MPFR_RNDN);
    if (nonpositive_integer(w) || nonpositive_integer(p)) {
      mpfr_set_ui(r, 0, MPFR_RNDN);
      return true;
    }
    mpfr_gamma(w, w, MPFR_RNDN);
    mpfr_gamma(p, p, MPFR_RNDN);
    mpfr_mul(w, w, p, MPFR_RNDN);
    mpfr_gamma(g, c, MPFR_RNDN);
    mpfr_gamma(p, cab, MPFR_RNDN);
    mpfr_mul(g, g, p, MPFR_RNDN);
    mpfr_div(r, g, w, MPFR_RNDN);
    return true;
  }
  return hyp2f1_fpmp_series(r, a, b, c, z);
}

coef fpmpresult(mpfr_ptr v) {
  t_fpmpcell p = fpmp_cree();
  mpfr_swap(*p, v);
  return move2coef(p);
}

// f's work on MPFR numbers as one library call (numbers/common/gmpmem.h): the
// temporaries of MPFR and of the sums go however it ends, and a block refused
// inside it is error 436 once it is done. The numbers it writes into are made
// before it starts.
template <class F>
bool fpmpcall(mpfr_srcptr r, F f) {
  t_gmpmem_libcall call(fpmp_long(r));
  const bool ok = f();
  call.done();
  return ok;
}

coef hyp2f1_coef_fpmp(const coef& a, const coef& b, const coef& c, const coef& z) {
  t_mpfr va, vb, vc, vz, r;
  const bool ok = fpmpcall(r.v, [&] {
    coef2data(va.v, a), coef2data(vb.v, b), coef2data(vc.v, c), coef2data(vz.v, z);
    return hyp2f1_fpmp(r, va, vb, vc, vz);
  });
  if (!ok) {
    notconverged("hyp2f1");
    return coef_zero();
  }
  return fpmpresult(r);
}

// The prefactor d of the Laplace forms: the running products over n (squared,
// for lapPhi) and then over j, doubled.
void lapprefactor_fpmp(mpfr_ptr d, mpfr_srcptr s, int64_t j, int n, mpfr_srcptr alpha, bool phi, t_steps& steps) {
  t_mpfr c, e;
  mpfr_set(c, s, MPFR_RNDN);
  mpfr_set_ui(e, 1, MPFR_RNDN);
  mpfr_set_ui(d, 1, MPFR_RNDN);
  if (phi) {
    for (int64_t i = 1; i <= n && steps.next(mpfr_zero_p(d) || mpfr_nan_p(d)); ++i) {
      mpfr_mul(d, d, c, MPFR_RNDN);
      mpfr_div(d, d, e, MPFR_RNDN);
      mpfr_add_ui(c, c, 1, MPFR_RNDN);
      mpfr_add_ui(e, e, 1, MPFR_RNDN);
    }
    mpfr_sqr(d, d, MPFR_RNDN);
  }
  for (int64_t i = 1; i <= j && steps.next(mpfr_zero_p(d) || mpfr_nan_p(d)); ++i) {
    if (!phi) mpfr_mul(d, d, alpha, MPFR_RNDN);
    mpfr_mul(d, d, c, MPFR_RNDN);
    mpfr_div(d, d, e, MPFR_RNDN);
    mpfr_add_ui(c, c, 1, MPFR_RNDN);
    mpfr_add_ui(e, e, 1, MPFR_RNDN);
  }
  mpfr_mul_ui(d, d, 2, MPFR_RNDN);
}

coef laplace_fpmp(const coef& s, int sj, int n, const coef& alpha, bool phi, const char* who) {
  t_mpfr vs, va, d, p1, p2, p3, z, r;
  const int64_t j = absindex(sj);
  const int64_t m = phi ? n : 0;
  t_steps steps;
  bool infinite = false;
  const bool ok = fpmpcall(r.v, [&] {
    coef2data(vs.v, s), coef2data(va.v, alpha);
    if (!phi && (mpfr_cmp_si(va, 1) >= 0 || mpfr_cmp_si(va, -1) <= 0) && !mpfr_nan_p(va)) {
      mpfr_set_inf(r, mpfr_sgn(va.v));
      return infinite = true;
    }
    lapprefactor_fpmp(d, vs, j, n, va, phi, steps);
    if (steps.refused) return false;
    mpfr_add_si(p1, vs, m, MPFR_RNDN);
    mpfr_add_si(p2, p1, j, MPFR_RNDN);
    mpfr_set_si(p3, m + j + 1, MPFR_RNDN);
    mpfr_sqr(z, va, MPFR_RNDN);
    if (!hyp2f1_fpmp(r, p1, p2, p3, z)) return false;
    mpfr_mul(r, r, d, MPFR_RNDN);
    return true;
  });
  if (infinite) return fpmpresult(r);
  if (steps.refused) {
    toomanysteps(who, m + j);
    return coef_zero();
  }
  if (!ok) {
    notconverged(who);
    return coef_zero();
  }
  return fpmpresult(r);
}

// ---- double intervals ----

t_dbiasinterval ivof(const coef& c) {
  if (c.flag == BH_ZERO) return {0, 0};
  if (c.flag == BH_INTDBL) return *coef_ptr<t_dbiasinterval*>(c);
  const double v = coef2dbl(c);
  return {v, v};
}

// The series at the midpoints of its parameters, widened by its error estimate
// (never a point: the truncation of the series is not exact).
bool hyp2f1_interval(t_dbiasinterval& r, const t_dbiasinterval& a, const t_dbiasinterval& b, const t_dbiasinterval& c,
                     const t_dbiasinterval& z) {
  t_dblsum s = hyp2f1_dbl(dBiasMid(&a), dBiasMid(&b), dBiasMid(&c), dBiasMid(&z));
  if (!s.ok) return false;
  double e = s.error;
  if (e == 0) e = DBL_MIN;
  r.inf = std::nextafter(s.sum - e, -INFINITY);
  r.sup = std::nextafter(s.sum + e, INFINITY);
  if (std::isnan(s.sum)) r.inf = r.sup = NAN;
  return true;
}

coef laplace_interval(const coef& s, int sj, int n, const coef& alpha, bool phi, const char* who) {
  const t_dbiasinterval vs = ivof(s), va = ivof(alpha), one{1, 1};
  const int64_t j = absindex(sj);
  const int64_t m = phi ? n : 0;
  t_dbiasinterval d = one, c = vs, e = one, t;
  t_steps steps;
  auto ended = [&] { return (d.inf == 0 && d.sup == 0) || std::isnan(d.inf) || std::isnan(d.sup); };
  if (phi) {
    for (int64_t i = 1; i <= n && steps.next(ended()); ++i) {
      dBiasDivII(&t, &c, &e);
      dBiasMulII(&d, &d, &t);
      dBiasAddII(&c, &c, &one);
      dBiasAddII(&e, &e, &one);
    }
    dBiasSqr(&d, &d);
  }
  for (int64_t i = 1; i <= j && steps.next(ended()); ++i) {
    if (phi) {
      dBiasDivII(&t, &c, &e);
    } else {
      dBiasMulII(&t, &c, &va);
      dBiasDivII(&t, &t, &e);
    }
    dBiasMulII(&d, &d, &t);
    dBiasAddII(&c, &c, &one);
    dBiasAddII(&e, &e, &one);
  }
  if (steps.refused) {
    toomanysteps(who, m + j);
    return coef_zero();
  }
  const double dm = (double)m, dj = (double)j, dk = (double)(m + j + 1), two = 2;
  t_dbiasinterval p1, p2, p3, z, f;
  dBiasAddRI(&p1, &dm, &vs);
  dBiasAddRI(&p2, &dj, &p1);
  p3 = {dk, dk};
  dBiasSqr(&z, &va);
  if (!hyp2f1_interval(f, p1, p2, p3, z)) {
    notconverged(who);
    return coef_zero();
  }
  dBiasMulII(&f, &f, &d);
  dBiasMulRI(&f, &two, &f);
  return intdbl2coef(intdbl_cree(f.inf, f.sup));
}

// Every real kind, machine rationals included, read as a double.
double dblof(const coef& c) { return coef2dbl(c); }


coef dblresult(double v, bool ok, t_eModeNum m, const char* who) {
  if (!ok) {
    notconverged(who);
    return coef_zero();
  }
  return m == NUMQUAD ? quadstack2coef(v) : doublcoef(v);
}

}  // namespace

coef hyp2f1_coef(t_cctx* ctx, const coef& a, const coef& b, const coef& c, const coef& z) {
  const t_eModeNum m = t_cctx::modenumof(ctx);
  bool ok = true;
  switch (m) {
    case NUMDBL:
    case NUMRAT:
    case NUMRATMP:
    case NUMQUAD: {
      const double v = hyp2f1(dblof(a), dblof(b), dblof(c), dblof(z), ok);
      return dblresult(v, ok, m, "hyp2f1");
    }
    case NUMFPMP: return hyp2f1_coef_fpmp(a, b, c, z);
    case NUMDBLINT: {
      t_dbiasinterval r;
      if (!hyp2f1_interval(r, ivof(a), ivof(b), ivof(c), ivof(z))) {
        notconverged("hyp2f1");
        return coef_zero();
      }
      return intdbl2coef(intdbl_cree(r.inf, r.sup));
    }
    default: zlk_runerror(473, "hyp2f1_coef"); return coef_zero();
  }
}

coef lapHyp_coef(t_cctx* ctx, const coef& s, int j, const coef& alpha) {
  const t_eModeNum m = t_cctx::modenumof(ctx);
  bool ok = true;
  switch (m) {
    case NUMDBL:
    case NUMRAT:
    case NUMRATMP:
    case NUMQUAD: {
      const double v = lapHyp(dblof(s), j, dblof(alpha), ok);
      return dblresult(v, ok, m, "lapcoef");
    }
    case NUMFPMP: return laplace_fpmp(s, j, 0, alpha, false, "lapcoef");
    case NUMDBLINT: return laplace_interval(s, j, 0, alpha, false, "lapcoef");
    default: zlk_runerror(473, "lapHyp_coef"); return coef_zero();
  }
}

coef lapPhi_coef(t_cctx* ctx, const coef& s, int j, int n, const coef& alpha) {
  const t_eModeNum m = t_cctx::modenumof(ctx);
  bool ok = true;
  switch (m) {
    case NUMDBL:
    case NUMRAT:
    case NUMRATMP:
    case NUMQUAD: {
      const double v = lapPhi(dblof(s), j, n, dblof(alpha), ok);
      return dblresult(v, ok, m, "lapphi");
    }
    case NUMFPMP: return laplace_fpmp(s, j, n, alpha, true, "lapphi");
    case NUMDBLINT: return laplace_interval(s, j, n, alpha, true, "lapphi");
    default: zlk_runerror(473, "lapPhi_coef"); return coef_zero();
  }
}
