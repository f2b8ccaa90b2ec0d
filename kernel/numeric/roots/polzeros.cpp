// Simultaneous complex root finder: Aberth iterations (Bini's polzeros
// method) from starting points on circles given by the Newton polygon of the
// coefficient moduli, with an inclusion radius from the backward-error test.
// One generic body over (R, C): double with std::complex<double> for the
// double and quad kinds, and MPFR/MPC through small value wrappers. Inside,
// arrays are addressed from 1 as in the published method.
#include "numeric/roots/polzeros.h"
#include <cmath>
#include <complex>
#include <vector>
#include "numbers/common/common.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"

namespace {

// The three public entries copy their arrays, indexed from 0, into vectors indexed from 1, run the
// one generic body and copy the results back. That body takes the coefficient moduli, lets START
// place the first approximations, turns the moduli into rounding-error weights, then sweeps over
// the roots until all are finished or the limit is reached. In a sweep NEWTON gives the correction
// and the stopping decision for a root, and ABERTH adds the repulsion of the others. The flag
// array err ties the steps together: 1 means still iterating, 0 finished or out of range from the
// start. START overwrites the moduli it receives with logarithms, so the weights can be stored
// there only after it has run.
typedef std::complex<double> cdbl;

// Read anew at each construction, so temporaries made in a worker take the precision of that
// worker's own context.
mpfr_prec_t localprec() { return t_cctx::getLocalCctx()->getMpfrBitPrecision(); }

// A call into MPFR or MPC that makes temporaries of its own: a block refused
// inside it (error 436) lets it end and free them first.
template <class F>
void libcall(F f) {
  t_gmpmem_libcall call;
  f();
  call.done();
}

// MPFR value at the calling thread's precision.
struct mpr {
  mpfr_t v;
  mpr() {
    // mpfr_init2 leaves NaN; zero makes default-built vector entries usable in comparisons.
    mpfr_init2(v, localprec());
    mpfr_set_zero(v, 1);
  }
  mpr(double d) {  // NOLINT: constants of the method are doubles
    mpfr_init2(v, localprec());
    mpfr_set_d(v, d, MPFR_RNDN);
  }
  explicit mpr(const __mpfr_struct* x) {
    mpfr_init2(v, localprec());
    mpfr_set(v, x, MPFR_RNDN);
  }
  mpr(const mpr& o) {
    // A copy is rounded to the current precision, not given that of its source; assignment below
    // likewise rounds to the precision the target already has.
    mpfr_init2(v, localprec());
    mpfr_set(v, o.v, MPFR_RNDN);
  }
  mpr& operator=(const mpr& o) {
    mpfr_set(v, o.v, MPFR_RNDN);
    return *this;
  }
  ~mpr() { mpfr_clear(v); }
};
#define ZLK_MPR_OP(op, fn)                      \
  mpr operator op(const mpr& a, const mpr& b) { \
    mpr r;                                      \
    fn(r.v, a.v, b.v, MPFR_RNDN);               \
    return r;                                   \
  }
ZLK_MPR_OP(+, mpfr_add)
ZLK_MPR_OP(-, mpfr_sub)
ZLK_MPR_OP(*, mpfr_mul)
ZLK_MPR_OP(/, mpfr_div)
#undef ZLK_MPR_OP
mpr operator-(const mpr& a) {
  mpr r;
  mpfr_neg(r.v, a.v, MPFR_RNDN);
  return r;
}
// A comparison with NaN is false, as it is for double, so both instances of the generic body
// branch alike.
bool operator<(const mpr& a, const mpr& b) { return mpfr_less_p(a.v, b.v); }
bool operator<=(const mpr& a, const mpr& b) { return mpfr_lessequal_p(a.v, b.v); }
bool operator>(const mpr& a, const mpr& b) { return mpfr_greater_p(a.v, b.v); }
bool operator>=(const mpr& a, const mpr& b) { return mpfr_greaterequal_p(a.v, b.v); }
bool operator==(const mpr& a, const mpr& b) { return mpfr_equal_p(a.v, b.v); }
#define ZLK_MPR_FN(name, fn)                      \
  mpr name(const mpr& a) {                        \
    mpr r;                                        \
    libcall([&] { fn(r.v, a.v, MPFR_RNDN); });    \
    return r;                                     \
  }
ZLK_MPR_FN(rlog, mpfr_log)
ZLK_MPR_FN(rexp, mpfr_exp)
ZLK_MPR_FN(rcos, mpfr_cos)
ZLK_MPR_FN(rsin, mpfr_sin)
#undef ZLK_MPR_FN
double rlog(double x) { return std::log(x); }
double rexp(double x) { return std::exp(x); }
double rcos(double x) { return std::cos(x); }
double rsin(double x) { return std::sin(x); }
mpr ratan2(const mpr& y, const mpr& x) {
  mpr r;
  libcall([&] { mpfr_atan2(r.v, y.v, x.v, MPFR_RNDN); });
  return r;
}
double ratan2(double y, double x) { return std::atan2(y, x); }

// MPC value at the calling thread's precision, 0 at creation. Its parts are
// made one after the other: the second refused (error 436) releases the first.
void mpc_make(mpc_t v) {
  mpfr_init2(mpc_realref(v), localprec());
  // When a constructor throws, its destructor does not run, so the real part has to be cleared
  // here.
  try {
    mpfr_init2(mpc_imagref(v), localprec());
  } catch (...) {
    mpfr_clear(mpc_realref(v));
    throw;
  }
}
struct mpcx {
  mpc_t v;
  mpcx() {
    mpc_make(v);
    mpc_set_ui(v, 0, MPC_RNDNN);
  }
  explicit mpcx(double d) {
    mpc_make(v);
    mpc_set_d(v, d, MPC_RNDNN);
  }
  mpcx(const mpr& re, const mpr& im) {
    mpc_make(v);
    mpc_set_fr_fr(v, re.v, im.v, MPC_RNDNN);
  }
  explicit mpcx(const __mpc_struct* z) {
    mpc_make(v);
    mpc_set(v, z, MPC_RNDNN);
  }
  mpcx(const mpcx& o) {
    mpc_make(v);
    mpc_set(v, o.v, MPC_RNDNN);
  }
  mpcx& operator=(const mpcx& o) {
    mpc_set(v, o.v, MPC_RNDNN);
    return *this;
  }
  ~mpcx() { mpc_clear(v); }
};
#define ZLK_MPC_OP(op, fn)                              \
  mpcx operator op(const mpcx& a, const mpcx& b) {      \
    mpcx r;                                             \
    libcall([&] { fn(r.v, a.v, b.v, MPC_RNDNN); });     \
    return r;                                           \
  }
ZLK_MPC_OP(+, mpc_add)
ZLK_MPC_OP(-, mpc_sub)
ZLK_MPC_OP(*, mpc_mul)
ZLK_MPC_OP(/, mpc_div)
#undef ZLK_MPC_OP
mpcx operator*(const mpcx& a, const mpr& b) {
  mpcx r;
  libcall([&] { mpc_mul_fr(r.v, a.v, b.v, MPC_RNDNN); });
  return r;
}
mpr zabs(const mpcx& z) {
  mpr r;
  libcall([&] { mpc_abs(r.v, z.v, MPFR_RNDN); });
  return r;
}
double zabs(const cdbl& z) { return std::abs(z); }
mpcx zmake(const mpr& re, const mpr& im) { return mpcx(re, im); }
cdbl zmake(double re, double im) { return cdbl(re, im); }

// Number kinds of one instance: R real, C complex; whether CNVEX rounds the
// level count to the nearest integer (the MPFR instance) or truncates.
struct t_dblkind {
  typedef double R;
  typedef cdbl C;
  static constexpr bool roundlevels = false;
};
struct t_mpkind {
  typedef mpr R;
  typedef mpcx C;
  static constexpr bool roundlevels = true;
};

// Nearest vertex left of i, or -1 if there is none. The scan includes index 0, which the hull
// never marks, so h[0] must stay 0.
int LEFT(const std::vector<int>& h, int i) {
  for (int il = i - 1; il >= 0; --il)
    if (h[(size_t)il]) return il;
  return -1;
}
// Nearest vertex right of i, or N + 1 if there is none; callers test for ir > N before using it as
// an index.
int RIGHT(int N, const std::vector<int>& h, int i) {
  for (int ir = i + 1; ir <= N; ++ir)
    if (h[(size_t)ir]) return ir;
  return N + 1;
}

// Tells whether point i lies clearly above the chord from il to ir, by comparing the two slopes
// multiplied out so that nothing is divided. The margin 0.4 drops nearly collinear points: values
// 0, 3, 4 at 1, 2, 3 give 3 > 1.4 and keep the middle one, while 0, 1, 2 give 1 > 1.4, false, and
// drop it.
template <class R>
bool CTEST(const std::vector<R>& a, int il, int i, int ir) {
  R s1 = (a[(size_t)i] - a[(size_t)il]) * R(ir - i);
  R s2 = (a[(size_t)ir] - a[(size_t)i]) * R(i - il);
  return s1 > s2 + R(0.4);
}

// Joins the finished hulls of [i - m, i] and [i, i + m], cut at N, into one. If i stays a vertex
// nothing changes; otherwise it is cleared and the bridge between il and ir moves outward until
// both its ends pass CTEST.
template <class R>
void CMERGE(int N, const std::vector<R>& a, int i, int m, std::vector<int>& h) {
  int il = LEFT(h, i), ir = RIGHT(N, h, i);
  if (il < 0 || ir > N || CTEST(a, il, i, ir)) return;
  h[(size_t)i] = 0;
  for (;;) {
    int ill = il, irr = ir;
    bool tstl, tstr;
    // The outer ends of the two blocks are never removed, which ends the walk and leaves them as
    // anchors for the next, wider merge.
    if (il == i - m) {
      tstl = true;
    } else {
      ill = LEFT(h, il);
      tstl = ill >= 0 && CTEST(a, ill, il, ir);
      if (ill < 0) tstl = true;
    }
    if (ir == std::min(N, i + m)) {
      tstr = true;
    } else {
      irr = RIGHT(N, h, ir);
      tstr = irr > N || CTEST(a, il, ir, irr);
    }
    // A failing end is cleared before the bridge moves on to the next vertex outward; both ends
    // may move in the same pass.
    h[(size_t)il] = tstl;
    h[(size_t)ir] = tstr;
    if (tstl && tstr) return;
    if (!tstl) il = ill;
    if (!tstr) ir = irr;
  }
}

// Upper convex hull of the points (k, a[k]), k = 1..N: h[k] marks a vertex.
template <class K>
void CNVEX(int N, const std::vector<typename K::R>& a, std::vector<int>& h) {
  for (int k = 1; k <= N; ++k) h[(size_t)k] = 1;
  // With N = 2 no level runs and both points stay vertices.
  int levels = -1;
  if (N > 2) {
    double l = std::log2((double)(N - 2));
    levels = K::roundlevels ? (int)std::lround(l) : (int)l;
    // Adds the level lost when the logarithm of an exact power of two comes out slightly low. One
    // level too many does no harm: its centre is N or beyond, where CMERGE finds no right
    // neighbour or is not called.
    if ((double)(N - 2) >= std::ldexp(1.0, levels + 1)) ++levels;
  }
  int m = 1;
  for (int level = 0; level <= levels; ++level) {
    // The centres of one level are 2m apart. For N = 9 they are 2, 4, 6, 8 with m = 1, then 3, 7
    // with m = 2, then 5 with m = 4, so each merge finds both halves already convex.
    int nj = std::max(0, (N - m - 2) / (2 * m));
    for (int j = 0; j <= nj; ++j) {
      int c = (2 * j + 1) * m + 1;
      if (c <= N) CMERGE(N, a, c, m, h);
    }
    m *= 2;
  }
}

// Starting points on circles whose radii come from the Newton polygon of a
// (the moduli, replaced here by their logarithms).
template <class K>
void START(t_cctx* ctx, int n, std::vector<typename K::R>& a, std::vector<typename K::C>& root,
           std::vector<typename K::R>& radius, int& nz, const typename K::R& small, const typename K::R& big,
           std::vector<int>& h) {
  typedef typename K::R R;
  // Moduli are compared as logarithms, so a radius that would overflow or underflow is recognised
  // before the exponential is taken.
  const R xsmall = rlog(small), xbig = rlog(big);
  const R lowest = (-xbig > xsmall) ? -xbig : xsmall;
  const R invbig = R(1.0) / big;
  // Eight times the arctangent of 1 is 2 pi at the working precision.
  const R pi2 = R(8.0) * ratan2(R(1.0), R(1.0));
  const R sigma(0.7);
  R r(0.0);
  nz = 0;
  for (int k = 1; k <= n + 1; ++k) {
    R& x = a[(size_t)k];
    // A zero coefficient has no logarithm; -1e30 puts its point so low that the hull passes over
    // it unless it is an end point.
    x = (x == R(0.0)) ? R(-1e30) : rlog(x);
  }
  CNVEX<K>(n + 1, a, h);
  const R theta = pi2 / R(n);
  int iold = 1;
  for (int i = 2; i <= n + 1; ++i) {
    if (!h[(size_t)i]) continue;
    const int k = i - iold;
    // A hull edge spanning k indices stands for k roots of about the modulus exp(t). For x^2 - 4
    // the values are log 4, -1e30, 0; the middle point drops out, k = 2 and t = log(4) / 2, so
    // both points start on the circle of radius 2.
    const R t = (a[(size_t)iold] - a[(size_t)i]) / R(k);
    // Slopes outside the number range give fixed radii, 1/big, 0 or big, and their k roots count
    // in nz as finished. Zero low-order coefficients end here: with the two lowest zero, t is
    // about -5e29 and both roots start and stay at 0.
    if (t < -xbig && t >= xsmall) {
      zlk_runwarning(ctx, 23, k);
      nz += k;
      r = invbig;
    } else if (t < xsmall) {
      nz += k;
      zlk_runwarning(ctx, 26, k);
      r = R(0.0);
    } else if (t > xbig) {
      r = big;
      nz += k;
      zlk_runwarning(ctx, 27, k);
    } else if (t > lowest) {
      r = rexp(t);
    }
    // The k points are spread evenly on their circle; the turn by theta * i and sigma keeps
    // circles from lining up and the set from being symmetric about the real axis.
    const R phi = pi2 / R(k);
    for (int j = iold; j <= i - 1; ++j) {
      const int jj = j - iold + 1;
      // The mark -1 makes polzeros clear err for this root, so it is never iterated and the caller
      // receives -1 as its radius.
      if (r <= invbig || r == big) radius[(size_t)j] = R(-1.0);
      const R psi = theta * R(i) + phi * R(jj) + sigma;
      root[(size_t)j] = zmake(r * rcos(psi), r * rsin(psi));
    }
    iold = i;
  }
}

// Newton correction at z with the backward-error stopping test; sets radius
// when the test stops the iteration of this root.
template <class K>
void NEWTON(int n, const std::vector<typename K::C>& poly, const std::vector<typename K::R>& apoly,
            const std::vector<typename K::R>& apolyr, const typename K::C& z, const typename K::R& small,
            typename K::R& radius, typename K::C& corr, int& again) {
  typedef typename K::R R;
  typedef typename K::C C;
  const R az = zabs(z);
  // Inside the unit circle Horner's rule runs on the polynomial itself, p1 gathering the
  // derivative from the running p. For z^2 - 4 at z = 1, p ends as -3 and p1 as 2, so corr is
  // -1.5.
  if (az <= R(1.0)) {
    C p = poly[(size_t)n + 1], p1 = p;
    R ap = apoly[(size_t)n + 1];
    for (int k = n; k >= 2; --k) {
      p = p * z + poly[(size_t)k];
      p1 = p1 * z + p;
      ap = ap * az + apoly[(size_t)k];
    }
    p = p * z + poly[1];
    ap = ap * az + apoly[1];
    corr = p / p1;
    const R absp = zabs(p);
    // The iteration stops once |p| is no larger than the bound ap on its own rounding error, as
    // further steps would gain nothing. The radius follows from the rule that a disc of radius n
    // |p/p'| around z holds a root, with ap added to |p|.
    again = absp > small + ap;
    if (!again) radius = R(n) * (absp + ap) / zabs(p1);
  } else {
    // Outside the unit circle the reversed polynomial is evaluated at 1/z, so that powers of z
    // cannot overflow. The weights in apolyr are stored in reverse too, which is why they run down
    // from n + 1.
    const C zi = C(1.0) / z;
    const R azi = R(1.0) / az;
    C p = poly[1], p1 = p;
    R ap = apolyr[(size_t)n + 1];
    for (int k = n; k >= 2; --k) {
      p = p * zi + poly[(size_t)(n - k + 2)];
      p1 = p1 * zi + p;
      ap = ap * azi + apolyr[(size_t)k];
    }
    p = p * zi + poly[(size_t)n + 1];
    ap = ap * azi + apolyr[1];
    const R absp = zabs(p);
    again = absp > small + ap;
    // Turns the reversed values back into p/p' at z. For z^2 - 5 at z = 2, p = -0.25 and p1 = -5
    // give ppsp = 0.1 and den = -0.8, hence corr = -0.25, the same as -1 / 4 directly.
    const C ppsp = p * z / p1;
    const C den = ppsp * R(n) - C(1.0);
    corr = (ppsp / den) * z;
    if (!again) radius = R(n) * (zabs(ppsp) + ap * az / zabs(p1)) / zabs(den) * az;
  }
}

// The Aberth sum of root j over the other roots.
template <class K>
void ABERTH(int n, int j, const std::vector<typename K::C>& root, typename K::C& abcorr) {
  typedef typename K::C C;
  abcorr = C(0.0);
  const C& zj = root[(size_t)j];
  for (int i = 1; i < j; ++i) abcorr = abcorr + C(1.0) / (zj - root[(size_t)i]);
  for (int i = j + 1; i <= n; ++i) abcorr = abcorr + C(1.0) / (zj - root[(size_t)i]);
}

// Runs the whole method on arrays of n + 2 entries indexed from 1, poly[k] holding the coefficient
// of degree k - 1. A root still active at the limit keeps err 1 and radius 0, which is then no
// error bound.
template <class K>
void polzeros(t_cctx* ctx, int n, const std::vector<typename K::C>& poly, const typename K::R& eps,
              const typename K::R& big, const typename K::R& small, int nitmax, std::vector<typename K::C>& root,
              std::vector<typename K::R>& radius, std::vector<int>& err, int& iter,
              std::vector<typename K::R>& apoly, std::vector<typename K::R>& apolyr) {
  typedef typename K::R R;
  typedef typename K::C C;
  R amax(0.0);
  for (int k = 1; k <= n + 1; ++k) {
    apoly[(size_t)k] = zabs(poly[(size_t)k]);
    apolyr[(size_t)k] = apoly[(size_t)k];
    if (apoly[(size_t)k] > amax) amax = apoly[(size_t)k];
  }
  if (amax >= big / R(n + 1)) zlk_runwarning(ctx, 24);
  for (int k = 1; k <= n; ++k) {
    radius[(size_t)k] = R(0.0);
    err[(size_t)k] = 1;
  }
  int nzeros = 0;
  std::vector<int> hull((size_t)n + 2, 0);
  START<K>(ctx, n, apolyr, root, radius, nzeros, small, big, hull);
  // Each modulus becomes eps times a weight growing with its degree, the number of Horner steps it
  // passes through. For n = 2 the weights are 1, 4.8, 8.6 in apoly; apolyr holds the mirror image
  // for the reversed polynomial. Its line comes first because it still needs the plain modulus.
  for (int k = 1; k <= n + 1; ++k) {
    apolyr[(size_t)(n - k + 2)] = eps * apoly[(size_t)k] * R(3.8 * (n - k + 1) + 1);
    apoly[(size_t)k] = eps * apoly[(size_t)k] * R(3.8 * (k - 1) + 1);
  }
  // The test reads the scaled values, so a modulus that underflows when multiplied by eps warns as
  // well; the run goes on.
  if (apoly[1] == R(0.0) || apoly[(size_t)n + 1] == R(0.0)) zlk_runwarning(ctx, 25);
  for (int k = 1; k <= n; ++k) err[(size_t)k] = (radius[(size_t)k] == R(-1.0)) ? 0 : 1;

  // Every sweep is a Jacobi step, with or without workers: each root's
  // correction is computed from the roots of the previous sweep alone, so
  // the roots do not depend on how many workers share the sweep.
  const bool parallel = ctx->couldbeparallel();
  t_stackvector<C, 100> correction((unsigned long long)n + 1);
  // Marks roots that stopped in this very sweep, so that each is counted once in nzeros; err alone
  // could not tell them from roots finished earlier. A call of sweep writes only the entries of
  // its own indices, so workers do not collide.
  std::vector<int> converged((size_t)n + 1, 0);
  auto sweep = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      converged[(size_t)i] = 0;
      if (err[(size_t)i] != 1) continue;
      C corr, abcorr;
      NEWTON<K>(n, poly, apoly, apolyr, root[(size_t)i], small, radius[(size_t)i], corr, err[(size_t)i]);
      if (err[(size_t)i]) {
        ABERTH<K>(n, i, root, abcorr);
        // Aberth's step: for z^2 - 4 with approximations 3 and -3, corr = 5/6 and abcorr = 1/6
        // give 30/31, moving 3 to about 2.03, where Newton alone would reach 2.17.
        correction[(unsigned long long)i] = corr / (C(1.0) - corr * abcorr);
      } else {
        converged[(size_t)i] = 1;
      }
    }
  };
  // On leaving, iter is one more than the number of sweeps made: 6 after five sweeps, and 1 if
  // START had already settled every root.
  for (iter = 1; iter <= nitmax && nzeros < n; ++iter) {
    if (parallel)
      parallel_loop_for_range(*ctx, 1, n, [&](int first, int last, t_cctx*) { sweep(first, last); });
    else
      sweep(1, n);
    // The roots move only after the whole sweep has ended; moving them inside it would let ABERTH
    // read a mixture of old and new values.
    for (int i = 1; i <= n; ++i) {
      if (err[(size_t)i] == 1) {
        root[(size_t)i] = root[(size_t)i] - correction[(unsigned long long)i];
      } else if (converged[(size_t)i] && ++nzeros == n) {
        break;
      }
    }
  }
}

// The double and quad entries: the same double body.
template <class Z>
void polzeros_double(t_cctx* ctx, int n, const Z* a, double eps, double big, double small, int limit, Z* roots,
                     double* radius, int* err, int& iter, double* w1, double* w2) {
  std::vector<cdbl> poly((size_t)n + 2), root((size_t)n + 2);
  std::vector<double> rad((size_t)n + 2, 0.0), ap((size_t)n + 2, 0.0), apr((size_t)n + 2, 0.0);
  std::vector<int> flags((size_t)n + 2, 0);
  // Quad coefficients pass through double here, so the quad entry returns roots of double
  // accuracy.
  for (int k = 0; k <= n; ++k) poly[(size_t)k + 1] = cdbl(a[k].re, a[k].im);
  polzeros<t_dblkind>(ctx, n, poly, eps, big, small, limit, root, rad, flags, iter, ap, apr);
  for (int i = 0; i < n; ++i) {
    roots[i].re = root[(size_t)i + 1].real();
    roots[i].im = root[(size_t)i + 1].imag();
    radius[i] = rad[(size_t)i + 1];
    err[i] = flags[(size_t)i + 1];
  }
  // The work arrays give the caller the scaled moduli, not the coefficients' own.
  for (int k = 0; k <= n; ++k) {
    w1[k] = ap[(size_t)k + 1];
    w2[k] = apr[(size_t)k + 1];
  }
}

}  // namespace

void POLZEROS(t_cctx* ctx, int n, const complexe* a, double eps, double big, double small, int limit,
              complexe* roots, double* radius, int* err, int& iter, double* w1, double* w2) {
  polzeros_double(ctx, n, a, eps, big, small, limit, roots, radius, err, iter, w1, w2);
}

void POLZEROS(t_cctx* ctx, int n, const zquad* a, double eps, double big, double small, int limit, zquad* roots,
              double* radius, int* err, int& iter, double* w1, double* w2) {
  polzeros_double(ctx, n, a, eps, big, small, limit, roots, radius, err, iter, w1, w2);
}

// The caller must have initialised every element of roots, radius, w1 and w2; results are rounded
// to the precision each of them already has, while the computation runs at that of the thread's
// context.
void POLZEROS(t_cctx* ctx, int n, const __mpc_struct (*a)[1], const __mpfr_struct* eps, const __mpfr_struct* big,
              const __mpfr_struct* small, int limit, __mpc_struct (*roots)[1], __mpfr_struct (*radius)[1], int* err,
              int& iter, __mpfr_struct (*w1)[1], __mpfr_struct (*w2)[1]) {
  std::vector<mpcx> poly((size_t)n + 2), root((size_t)n + 2);
  std::vector<mpr> rad((size_t)n + 2), ap((size_t)n + 2), apr((size_t)n + 2);
  std::vector<int> flags((size_t)n + 2, 0);
  for (int k = 0; k <= n; ++k) poly[(size_t)k + 1] = mpcx(a[k]);
  polzeros<t_mpkind>(ctx, n, poly, mpr(eps), mpr(big), mpr(small), limit, root, rad, flags, iter, ap, apr);
  for (int i = 0; i < n; ++i) {
    mpc_set(roots[i], root[(size_t)i + 1].v, MPC_RNDNN);
    mpfr_set(radius[i], rad[(size_t)i + 1].v, MPFR_RNDN);
    err[i] = flags[(size_t)i + 1];
  }
  for (int k = 0; k <= n; ++k) {
    mpfr_set(w1[k], ap[(size_t)k + 1].v, MPFR_RNDN);
    mpfr_set(w2[k], apr[(size_t)k + 1].v, MPFR_RNDN);
  }
}
