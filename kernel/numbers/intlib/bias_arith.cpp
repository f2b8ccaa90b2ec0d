// Real interval arithmetic, sets and predicates of the interval library, scalar
// and over arrays. Lower bounds are computed under downward rounding, upper
// bounds under upward rounding; round-to-nearest is restored before returning.
// A scalar routine reads all its operands before it writes, so its destination
// may be an operand; an array form whose destination overlaps an operand it
// reads twice runs element by element through the scalar routine.
#include <algorithm>
#include "numbers/intlib/bias_impl.h"

namespace zb {

// ---- one-step moves ----
template <class I>
double PredR_impl(const double* x) {
  // The operand and the step are copied into locals first, so the directed part works on private
  // values and the source is read once.
  double v = *x, e = eta<I>();
  // The order is fixed: switch the mode, pin the operands, compute, pin the result, restore. A
  // compiler may move floating-point work across a mode switch it does not model, and the
  // subtraction would then round in the wrong direction.
  rdown();
  pin(v, e);
  // With a positive step much smaller than the spacing of doubles around v, the exact difference
  // lies strictly between two doubles, and downward rounding still yields the next double below v.
  // Under round-to-nearest the same subtraction could return v unchanged.
  double r = v - e;
  pin(r);
  rnear();
  return r;
}
// Mirror image of PredR_impl: the step is added under upward rounding, so a positive step too
// small to register in round-to-nearest still moves the result to a larger double.
template <class I>
double SuccR_impl(const double* x) {
  double v = *x, e = eta<I>();
  rup();
  pin(v, e);
  double r = v + e;
  pin(r);
  rnear();
  return r;
}
// Widens the interval by one step at each end: the lower bound goes down and the upper bound goes
// up. Both results are held in locals until both source bounds have been read, which lets r and x
// be the same interval.
template <class I>
void SuccI_impl(I* r, const I* x) {
  double lo = RPredR<I>(&x->inf), hi = RSuccR<I>(&x->sup);
  r->inf = lo;
  r->sup = hi;
}
// Shrinks the interval by one step at each end, the opposite of SuccI_impl. The inner bounds are
// rounded inwards, the upper one down and the lower one up, so the result never reaches further
// out than the exact shrunken interval.
template <class I>
int PredI_impl(I* r, const I* x) {
  double a = x->inf, b = x->sup, e = eta<I>();
  rdown();
  pin(a, b, e);
  double hi = b - e;
  pin(hi);
  // The upper bound came first under downward rounding; the lower bound needs the other direction
  // because it moves up. The operands are pinned again so that this sum is evaluated after the
  // switch.
  rup();
  pin(a, e);
  double lo = a + e;
  pin(lo);
  rnear();
  r->sup = hi;
  r->inf = lo;
  // Returns 0 when the bounds have crossed, as happens for a point interval with a positive step:
  // [1, 1] becomes a lower bound above 1 and an upper bound below 1. The crossed bounds are still
  // stored, so callers must test the result before using r. A NaN bound also gives 0.
  return hi >= lo;
}

// ---- sums and differences ----
// lo under downward rounding from (p, q), hi under upward from (s, t): the
// shape of every bound-by-bound routine.
template <class I, class FL, class FH>
inline void twobounds(I* r, FL lo, FH hi) {
  // The callables run strictly in the order lo, then hi, each after its own mode switch. They do
  // their own operand pinning, while the results are pinned here before the next switch.
  rdown();
  double l = lo();
  pin(l);
  rup();
  double h = hi();
  pin(h);
  rnear();
  // The destination is written only after both callables have finished, so a callable may depend
  // on values that came from r. The store happens back in round-to-nearest.
  r->inf = l;
  r->sup = h;
}
// The macros expand to a call that uses the enclosing function's variable r, so they work only
// where r is the destination pointer. The arguments must not be named p or q: the lambda would
// then initialise its local from itself. No semicolon is included, which lets a use stand as a
// branch of an if/else.
#define ZB_ADD(l1, l2, h1, h2)                                  \
  twobounds(                                                    \
      r, [&] { double p = l1, q = l2; pin(p, q); return p + q; }, \
      [&] { double p = h1, q = h2; pin(p, q); return p + q; })
// The first pair gives the lower bound as l1 - l2 and the second the upper bound as h1 - h2. The
// caller chooses the crossing; the macro does not reorder anything.
#define ZB_SUB(l1, l2, h1, h2)                                  \
  twobounds(                                                    \
      r, [&] { double p = l1, q = l2; pin(p, q); return p - q; }, \
      [&] { double p = h1, q = h2; pin(p, q); return p - q; })
// The sign analysis must be done before the macro is used: it takes exactly one product per bound
// and compares no alternatives.
#define ZB_MUL(l1, l2, h1, h2)                                     \
  twobounds(                                                       \
      r, [&] { double p = l1, q = l2; pin(p, q); return pm(p, q); }, \
      [&] { double p = h1, q = h2; pin(p, q); return pm(p, q); })
// Each bound is one IEEE quotient, numerator first. Callers that accept an interval divisor deal
// with a divisor containing zero before they get here.
#define ZB_DIV(l1, l2, h1, h2)                                  \
  twobounds(                                                    \
      r, [&] { double p = l1, q = l2; pin(p, q); return p / q; }, \
      [&] { double p = h1, q = h2; pin(p, q); return p / q; })

// Both bounds come from the same sum, evaluated once per direction. If a + b is exact the result
// is a point; otherwise the bounds are the two neighbouring doubles around the exact sum. The
// pinned copies in each lambda keep the two evaluations from being merged into one.
template <class I>
void AddRR_impl(I* r, const double* x, const double* y) {
  double a = *x, b = *y;
  ZB_ADD(a, b, a, b);
}
// The point is added to each bound: 1 + [2, 5] gives [3, 6]. Addition is increasing in both
// operands, so no sign test is needed.
template <class I>
void AddRI_impl(I* r, const double* x, const I* y) {
  double a = *x, c = y->inf, d = y->sup;
  ZB_ADD(c, a, d, a);
}
template <class I>
void AddII_impl(I* r, const I* x, const I* y) {
  double a = x->inf, b = x->sup, c = y->inf, d = y->sup;
  ZB_ADD(a, c, b, d);
}
template <class I>
void SubRR_impl(I* r, const double* x, const double* y) {
  double a = *x, b = *y;
  ZB_SUB(a, b, a, b);
}
// Subtraction crosses the bounds of the subtrahend: 5 - [1, 2] takes 5 - 2 = 3 as the lower and 5
// - 1 = 4 as the upper bound.
template <class I>
void SubRI_impl(I* r, const double* x, const I* y) {
  double a = *x, c = y->inf, d = y->sup;
  ZB_SUB(a, d, a, c);
}
// Here the subtrahend is a point, so the bounds are not crossed: [4, 6] - 1 gives [3, 5].
template <class I>
void SubIR_impl(I* r, const I* x, const double* y) {
  double a = x->inf, b = x->sup, c = *y;
  ZB_SUB(a, c, b, c);
}
// The operands are treated as independent even when x and y are the same interval: [1, 2] - [1, 2]
// gives [1 - 2, 2 - 1] = [-1, 1], not zero.
template <class I>
void SubII_impl(I* r, const I* x, const I* y) {
  double a = x->inf, b = x->sup, c = y->inf, d = y->sup;
  ZB_SUB(a, d, b, c);
}

// ---- products ----
template <class I>
void MulRR_impl(I* r, const double* x, const double* y) {
  double a = *x, b = *y;
  ZB_MUL(a, b, a, b);
}
// A negative factor reverses the order of the bounds. With t = -2 and y = [1, 3] the lower bound
// is 3 * -2 = -6 and the upper 1 * -2 = -2. Zero takes the unreversed branch.
template <class I>
void MulRI_impl(I* r, const double* x, const I* y) {
  double t = *x, c = y->inf, d = y->sup;
  if (t < 0)
    ZB_MUL(d, t, c, t);
  else
    ZB_MUL(c, t, d, t);
}
// Sign class of an interval: 0 nonnegative, 1 mixed, 2 negative; a NaN lower
// bound counts as nonnegative, a NaN upper bound as mixed.
inline int signclass(double lo, double hi) { return !(lo < 0) ? 0 : (hi < 0 ? 2 : 1); }
// Bounds of [a, b] * [c, d] in the current direction, by the sign classes.
inline double mullo(int k, double a, double b, double c, double d) {
  // The index k is three times the class of [a, b] plus the class of [c, d], so 0 to 2 have a
  // nonnegative first factor, 3 to 5 a mixed one and 6 to 8 a negative one. One endpoint product
  // is known to be smallest in each case except 4.
  switch (k) {
    case 0: return pm(a, c);
    case 1: return pm(b, c);
    // Nonnegative times negative: the largest first factor with the most negative second one. [1,
    // 2] * [-4, -3] gives 2 * -4 = -8.
    case 2: return pm(b, c);
    case 3: return pm(a, d);
    // With both factors mixed, either of the two products of opposite-signed endpoints can be the
    // smallest, so both are computed. For [-1, 2] * [-3, 4] they are 2 * -3 = -6 and -1 * 4 = -4,
    // and the result is -6.
    case 4: {
      double p = pm(b, c), q = pm(a, d);
      return p <= q ? p : q;
    }
    case 5: return pm(b, c);
    case 6: return pm(a, d);
    case 7: return pm(a, d);
    // Class 8, both factors negative: the endpoints nearest zero give the smallest product, so
    // [-3, -2] * [-5, -4] starts at -2 * -4 = 8.
    default: return pm(b, d);
  }
}
inline double mulhi(int k, double a, double b, double c, double d) {
  // Takes the same index as mullo but must run under upward rounding. The two tables have to be
  // kept in step, since a wrong entry in one gives a bound that does not enclose the product.
  switch (k) {
    case 0: return pm(b, d);
    case 1: return pm(b, d);
    case 2: return pm(a, d);
    case 3: return pm(b, d);
    // The candidates are now the products of equal-signed endpoints. For [-1, 2] * [-3, 4] they
    // are -1 * -3 = 3 and 2 * 4 = 8, so the upper bound is 8.
    case 4: {
      double p = pm(a, c), q = pm(b, d);
      return p <= q ? q : p;
    }
    // Mixed times negative: only the negative endpoint of the first factor can give a positive
    // product. [-1, 2] * [-4, -3] ends at -1 * -4 = 4.
    case 5: return pm(a, c);
    case 6: return pm(b, c);
    case 7: return pm(a, c);
    default: return pm(a, c);
  }
}
inline void mulbounds(double a, double b, double c, double d, double& lo, double& hi) {
  // The classes depend only on comparisons, so they are settled before any mode switch and serve
  // both directions. An upper bound of exactly zero with a negative lower bound counts as mixed:
  // [-2, 0] is class 1, and the mixed entries remain valid for it.
  int k = 3 * signclass(a, b) + signclass(c, d);
  rdown();
  pin(a, b, c, d);
  lo = mullo(k, a, b, c, d);
  pin(lo);
  rup();
  // The operands are pinned again after the switch, so the upper product is a fresh evaluation and
  // not a reuse of one already rounded down.
  pin(a, b, c, d);
  hi = mulhi(k, a, b, c, d);
  pin(hi);
  rnear();
}
// The results go through locals because mulbounds writes its first output before it has finished
// with the second; r may therefore be x or y.
template <class I>
void MulII_impl(I* r, const I* x, const I* y) {
  double lo, hi;
  mulbounds(x->inf, x->sup, y->inf, y->sup, lo, hi);
  r->inf = lo;
  r->sup = hi;
}

// ---- quotients ----
template <class I>
void DivRR_impl(I* r, const double* x, const double* y) {
  double a = *x, b = *y;
  ZB_DIV(a, b, a, b);
}
template <class I>
void DivRI_impl(I* r, const double* x, const I* y) {
  double t = *x, c = y->inf, d = y->sup;
  // The divisor contains zero, endpoints included. A zero numerator then gives the undefined
  // result, and any other the whole line. Past this test the divisor has one sign, which the
  // endpoint choice below relies on.
  if (d >= 0 && c <= 0) {
    *r = t == 0 ? undefined<I>() : wholeline<I>();
    return;
  }
  // Away from zero, 1/y decreases as y grows, so a nonnegative numerator is smallest over the
  // upper divisor bound: 1 / [2, 4] gives [1/4, 1/2]. A negative numerator reverses that: -1 / [2,
  // 4] gives [-1/2, -1/4]. The same choice holds for a negative divisor.
  if (t < 0)
    ZB_DIV(t, c, t, d);
  else
    ZB_DIV(t, d, t, c);
}
template <class I>
void DivIR_impl(I* r, const I* x, const double* y) {
  double a = x->inf, b = x->sup, t = *y;
  // A negative divisor swaps which numerator bound yields which result bound: [1, 4] / -2 gives [4
  // / -2, 1 / -2] = [-2, -0.5].
  if (t < 0)
    ZB_DIV(b, t, a, t);
  else
    ZB_DIV(a, t, b, t);
}
template <class I>
void DivII_impl(I* r, const I* x, const I* y) {
  double a = x->inf, b = x->sup, c = y->inf, d = y->sup;
  int kx = signclass(a, b);
  if (c <= 0 && 0 <= d) {  // the divisor contains zero
    *r = (kx == 1 || a == 0) ? undefined<I>() : wholeline<I>();
    return;
  }
  // The divisor now excludes zero, so the sign of its lower bound decides the sign of all of it.
  // The branches below choose one numerator and one divisor endpoint for each bound.
  bool ypos = c > 0;
  double l1, l2, h1, h2;
  if (kx == 0) {
    // Nonnegative numerator. [1, 2] / [2, 4] gives 1/4 and 2/2, that is [0.25, 1]; [1, 2] / [-4,
    // -2] gives 2 / -2 and 1 / -4, that is [-1, -0.25].
    l1 = ypos ? a : b, l2 = d, h1 = ypos ? b : a, h2 = c;
  } else if (kx == 1) {
    // With a mixed numerator both extremes come from the divisor endpoint nearest zero, which is c
    // for a positive and d for a negative divisor.
    l1 = a, l2 = ypos ? c : d, h1 = b, h2 = ypos ? c : d;
    // A negative divisor also swaps the numerator ends: [-1, 2] / [-4, -2] divides by -2 and gives
    // [2 / -2, -1 / -2] = [-1, 0.5].
    if (!ypos) std::swap(l1, h1);
  } else {
    // Negative numerator. [-2, -1] / [2, 4] gives [-2 / 2, -1 / 4] = [-1, -0.25], and [-2, -1] /
    // [-4, -2] gives [-1 / -4, -2 / -2] = [0.25, 1].
    l1 = ypos ? a : b, l2 = c, h1 = ypos ? b : a, h2 = d;
  }
  ZB_DIV(l1, l2, h1, h2);
}

// ---- multiply-accumulate ----
template <class I>
void MacRR_impl(I* r, const double* x, const double* y) {
  double a = *x, b = *y, lo = r->inf, hi = r->sup;
  // The product and the sum of a bound are rounded in the same direction. Rounding the product
  // down and then the sum down can only lower the result, so the two errors never cancel into a
  // bound on the wrong side.
  twobounds(
      r, [&] { double p = a, q = b, s = lo; pin(p, q, s); double m = pm(p, q); pin(m); return s + m; },
      [&] { double p = a, q = b, s = hi; pin(p, q, s); double m = pm(p, q); pin(m); return s + m; });
}
template <class I>
void MacRI_impl(I* r, const double* x, const I* y) {
  double t = *x, c = y->inf, d = y->sup, lo = r->inf, hi = r->sup;
  // The endpoints of y are picked by the sign of t: for t = -2 and y = [1, 3], the lower bound of
  // r gains 3 * -2 = -6 and the upper gains 1 * -2 = -2.
  double pl = t < 0 ? d : c, ph = t < 0 ? c : d;
  twobounds(
      r, [&] { double p = pl, q = t, s = lo; pin(p, q, s); double m = pm(p, q); pin(m); return s + m; },
      [&] { double p = ph, q = t, s = hi; pin(p, q, s); double m = pm(p, q); pin(m); return s + m; });
}
// r + X * Y with each bound's product and sum under one direction.
inline void macbounds(int k, double a, double b, double c, double d, double& s, double& t) {
  rdown();
  pin(a, b, c, d, s);
  double lo = mullo(k, a, b, c, d);
  pin(lo);
  lo = s + lo;
  pin(lo);
  // The lower half is finished and pinned before the switch. Only t joins the pinned operands
  // here, since s belongs to the lower sum alone.
  rup();
  pin(a, b, c, d, t);
  double hi = mulhi(k, a, b, c, d);
  pin(hi);
  hi = t + hi;
  pin(hi);
  s = lo;
  t = hi;
}
template <class I>
void MacII_impl(I* r, const I* x, const I* y) {
  double a = x->inf, b = x->sup, c = y->inf, d = y->sup, s = r->inf, t = r->sup;
  // The class index is computed from the copied bounds, and r is written only after the
  // accumulation, so r may also be one of the factors.
  macbounds(3 * signclass(a, b) + signclass(c, d), a, b, c, d, s, t);
  rnear();
  r->inf = s;
  r->sup = t;
}

// ---- sign, midpoint, width, magnitude, distances ----
template <class I>
void Neg_impl(I* r, const I* x) {
  double a = x->inf, b = x->sup;
  r->inf = -b;
  r->sup = -a;
}
// Computes a + (b - a) / 2 with each step rounded up, rather than halving a + b, whose sum could
// overflow when both bounds are large and of one sign. For [1, 2] the steps are 1, 0.5 and 1.5; a
// finite point interval returns its own value.
template <class I>
double Mid_impl(const I* x) {
  double a = x->inf, b = x->sup;
  rup();
  pin(a, b);
  double w = b - a;
  pin(w);
  double h = w / 2;
  pin(h);
  double m = a + h;
  pin(m);
  rnear();
  return m;
}
template <class I>
double Diam_impl(const I* x) {
  double a = x->inf, b = x->sup;
  // Equal bounds return zero without a subtraction. This also covers equal infinite bounds, where
  // b - a would be NaN.
  if (b == a) return 0;
  // Rounding up makes the returned width at least the exact one.
  rup();
  pin(a, b);
  double w = b - a;
  pin(w);
  rnear();
  return w;
}
// Uses the same sequence of steps as Mid_impl, so the midpoint is the same double. The radius is
// half the upward-rounded width and is never less than half the exact width. Both outputs are
// written after the bounds have been read.
template <class I>
void MidRad_impl(double* mid, double* rad, const I* x) {
  double a = x->inf, b = x->sup;
  rup();
  pin(a, b);
  double w = b - a;
  pin(w);
  double h = w / 2;
  pin(h);
  double m = a + h;
  pin(m);
  rnear();
  *rad = h;
  *mid = m;
}
// Largest absolute value in the interval, found at one of its ends: [-3, 2] gives 3. Taking fabs
// is exact, so no rounding direction is involved.
template <class I>
double Abs_impl(const I* x) {
  double p = std::fabs(x->inf), q = std::fabs(x->sup);
  return q > p ? q : p;
}
// Distance from a point to the nearest point of the interval, zero when the point lies inside or
// on a bound. For y = [2, 5], t = 1 gives 1, t = 3 gives 0 and t = 7 gives 2. No directed mode is
// set, so the difference is not a guaranteed bound.
template <class I>
double DistRI_impl(const double* x, const I* y) {
  double t = *x, c = y->inf, d = y->sup;
  if (c > t) return c - t;
  if (t > d) return t - d;
  return 0;
}
// Takes the larger of the two gaps between matching bounds, not the gap between the sets: [0, 1]
// and [2, 5] give max(2, 4) = 4. Overlapping intervals are therefore at distance zero only if
// their bounds agree.
template <class I>
double DistII_impl(const I* x, const I* y) {
  double p = std::fabs(x->inf - y->inf), q = std::fabs(x->sup - y->sup);
  return q > p ? q : p;
}

// ---- sets and predicates; a comparison that fails on NaN takes Y's bound ----
template <class I>
int Intersection_impl(I* r, const I* x, const I* y) {
  double lo = x->inf > y->inf ? x->inf : y->inf;
  double hi = x->sup < y->sup ? x->sup : y->sup;
  r->inf = lo;
  r->sup = hi;
  // Disjoint operands store crossed bounds and return 0: [1, 2] and [3, 4] leave [3, 2]. Intervals
  // that only touch do intersect: [1, 2] and [2, 3] give [2, 2] and return 1.
  return hi >= lo;
}
template <class I>
void HullR_impl(I* r, const double* x) {
  double t = *x;
  r->inf = t;
  r->sup = t;
}
// The points may come in either order; the comparison sorts them, so 5 and 2 give [2, 5]. Both are
// copied first because they may lie inside r.
template <class I>
void HullRR_impl(I* r, const double* x, const double* y) {
  double a = *x, b = *y;
  if (b > a)
    r->inf = a, r->sup = b;
  else
    r->inf = b, r->sup = a;
}
template <class I>
void HullRI_impl(I* r, const double* x, const I* y) {
  double t = *x, c = y->inf, d = y->sup;
  r->inf = t < c ? t : c;
  r->sup = t > d ? t : d;
}
// The hull also fills the gap between disjoint operands: [1, 2] and [4, 5] give [1, 5]. Only
// comparisons are made, so the result bounds are exact copies of operand bounds.
template <class I>
void HullII_impl(I* r, const I* x, const I* y) {
  double lo = x->inf < y->inf ? x->inf : y->inf;
  double hi = x->sup > y->sup ? x->sup : y->sup;
  r->inf = lo;
  r->sup = hi;
}
// The bounds belong to the interval, so a point equal to one counts as inside. A NaN on either
// side fails the comparisons and gives 0.
template <class I>
int InR_impl(const double* x, const I* y) { return y->inf <= *x && *x <= y->sup; }
template <class I>
int InI_impl(const I* x, const I* y) { return y->inf <= x->inf && x->sup <= y->sup; }
template <class I>
int InInteriorR_impl(const double* x, const I* y) { return y->inf < *x && *x < y->sup; }
// Both comparisons are strict, so x must clear y at both ends: [1, 2] is interior to [0, 3] but
// not to [1, 3] or to itself.
template <class I>
int InInteriorI_impl(const I* x, const I* y) { return y->inf < x->inf && x->sup < y->sup; }
// This compares bounds numerically: -0 and +0 are equal, while an interval with a NaN bound is not
// equal even to itself.
template <class I>
int IsEqual_impl(const I* x, const I* y) { return x->inf == y->inf && x->sup == y->sup; }

// ---- array forms ----
// Two passes, all lower bounds under downward rounding then all upper bounds
// under upward rounding. lo(i) and hi(i) return the bounds of element i.
template <class FL, class FH, class W>
inline void twopass(int n, FL lo, FH hi, W write) {
  // The mode is switched once per pass instead of twice per element. The price is that all lower
  // bounds are stored before the first upper bound is computed, so hi(i) must not read storage
  // that the first pass has overwritten.
  rdown();
  for (int i = 0; i < n; ++i) {
    double l = lo(i);
    pin(l);
    write(i, false, l);
  }
  rup();
  for (int i = 0; i < n; ++i) {
    double h = hi(i);
    pin(h);
    write(i, true, h);
  }
  rnear();
}
// Builds the writer that twopass calls: false selects the lower and true the upper bound of
// element i. The lambda holds the pointer only, so the array must outlive the call.
template <class I>
inline auto into(I* r) {
  return [r](int i, bool up, double v) { (up ? r[i].sup : r[i].inf) = v; };
}
inline auto intod(double* r) {
  return [r](int i, bool, double v) { r[i] = v; };
}
// Compares the byte extents of the two arrays, each taken as n elements of its own size: a double
// array of length n covers half the bytes of an interval array of the same length. This is why
// rsize is passed separately and sizeof(T) is used for p.
template <class T>
inline bool ov(const void* r, int n, size_t rsize, const T* p) {
  return overlaps(r, (size_t)n * rsize, p, (size_t)n * sizeof(T));
}

// Array counterpart of PredR_impl with a single mode switch around the loop. Each element is read
// before its own slot is written, so r may be the same array as p.
template <class I>
void PredVR_impl(double* r, const double* p, int n) {
  double e = eta<I>();
  rdown();
  for (int i = 0; i < n; ++i) {
    double v = p[i];
    pin(v, e);
    double w = v - e;
    pin(w);
    r[i] = w;
  }
  rnear();
}
template <class I>
void SuccVR_impl(double* r, const double* p, int n) {
  double e = eta<I>();
  rup();
  for (int i = 0; i < n; ++i) {
    double v = p[i];
    pin(v, e);
    double w = v + e;
    pin(w);
    r[i] = w;
  }
  rnear();
}
template <class I>
int PredVI_impl(I* r, const I* x, int n) {
  int ok = 1;
  // The results are combined with &= and without an early exit, so each element is shrunk and
  // stored even after one has come out empty. The return value is 1 only if none did, and 1 for n
  // = 0.
  for (int i = 0; i < n; ++i) ok &= RPredI(&r[i], &x[i]);
  return ok;
}
template <class I>
void SuccVI_impl(I* r, const I* x, int n) {
  // each bound reads only its own bound: safe in place
  double e = eta<I>();
  twopass(
      n, [&](int i) { double v = x[i].inf; pin(v, e); return v - e; },
      [&](int i) { double v = x[i].sup; pin(v, e); return v + e; }, into(r));
}
// Both passes form the same sums; only the rounding direction differs, and each pass reads its
// operands again.
template <class I>
void AddVRVR_impl(I* r, const double* p, const double* q, int n) {
  if (ov(r, n, sizeof(I), p) || ov(r, n, sizeof(I), q)) {
    for (int i = 0; i < n; ++i) RAddRR(&r[i], &p[i], &q[i]);
    return;
  }
  twopass(
      n, [&](int i) { double a = p[i], b = q[i]; pin(a, b); return a + b; },
      [&](int i) { double a = p[i], b = q[i]; pin(a, b); return a + b; }, into(r));
}
template <class I>
void AddVRVI_impl(I* r, const double* p, const I* y, int n) {
  // Only p is tested. Each pass reads from y the same bound that it writes, so r may be the
  // interval array y itself.
  if (ov(r, n, sizeof(I), p)) {
    for (int i = 0; i < n; ++i) RAddRI(&r[i], &p[i], &y[i]);
    return;
  }
  twopass(
      n, [&](int i) { double a = p[i], b = y[i].inf; pin(a, b); return a + b; },
      [&](int i) { double a = p[i], b = y[i].sup; pin(a, b); return a + b; }, into(r));
}
template <class I>
void AddVIVI_impl(I* r, const I* x, const I* y, int n) {
  // each bound reads only the same bound of the operands: safe in place
  twopass(
      n, [&](int i) { double a = x[i].inf, b = y[i].inf; pin(a, b); return a + b; },
      [&](int i) { double a = x[i].sup, b = y[i].sup; pin(a, b); return a + b; }, into(r));
}
template <class I>
void SubVRVR_impl(I* r, const double* p, const double* q, int n) {
  if (ov(r, n, sizeof(I), p) || ov(r, n, sizeof(I), q)) {
    for (int i = 0; i < n; ++i) RSubRR(&r[i], &p[i], &q[i]);
    return;
  }
  twopass(
      n, [&](int i) { double a = p[i], b = q[i]; pin(a, b); return a - b; },
      [&](int i) { double a = p[i], b = q[i]; pin(a, b); return a - b; }, into(r));
}
// The bounds of y are crossed as in SubRI_impl: the lower pass reads y[i].sup and the upper pass
// y[i].inf.
template <class I>
void SubVRVI_impl(I* r, const double* p, const I* y, int n) {
  if (ov(r, n, sizeof(I), p) || ov(r, n, sizeof(I), y)) {
    for (int i = 0; i < n; ++i) RSubRI(&r[i], &p[i], &y[i]);
    return;
  }
  twopass(
      n, [&](int i) { double a = p[i], b = y[i].sup; pin(a, b); return a - b; },
      [&](int i) { double a = p[i], b = y[i].inf; pin(a, b); return a - b; }, into(r));
}
template <class I>
void SubVIVR_impl(I* r, const I* x, const double* q, int n) {
  if (ov(r, n, sizeof(I), q)) {
    for (int i = 0; i < n; ++i) RSubIR(&r[i], &x[i], &q[i]);
    return;
  }
  twopass(
      n, [&](int i) { double a = x[i].inf, b = q[i]; pin(a, b); return a - b; },
      [&](int i) { double a = x[i].sup, b = q[i]; pin(a, b); return a - b; }, into(r));
}
template <class I>
void SubVIVI_impl(I* r, const I* x, const I* y, int n) {
  // Only y is a danger, because its bounds are crossed; r may be x. If r were y with x[0] = [5, 6]
  // and y[0] = [1, 2], the first pass would store 5 - 2 = 3 over y[0].inf, and the second would
  // compute 6 - 3 = 3 instead of 6 - 1 = 5. The scalar routine reads all four bounds first.
  if (ov(r, n, sizeof(I), y)) {
    for (int i = 0; i < n; ++i) RSubII(&r[i], &x[i], &y[i]);
    return;
  }
  twopass(
      n, [&](int i) { double a = x[i].inf, b = y[i].sup; pin(a, b); return a - b; },
      [&](int i) { double a = x[i].sup, b = y[i].inf; pin(a, b); return a - b; }, into(r));
}
// Adds x[i] to r[k[i]]. n counts the entries of x and k, not those of r, and the indices are used
// unchecked, so each must lie within r. With k = {2, 2}, the second step of each pass reads what
// the first stored, and r[2] gains x[0] + x[1].
template <class I, class K>
inline void addscatter(I* r, const I* x, int n, const K* k) {
  // each bound reads only the same bound: repeated indices accumulate
  twopass(
      n, [&](int i) { double a = r[k[i]].inf, b = x[i].inf; pin(a, b); return a + b; },
      [&](int i) { double a = r[k[i]].sup, b = x[i].sup; pin(a, b); return a + b; },
      [&](int i, bool up, double v) { (up ? r[k[i]].sup : r[k[i]].inf) = v; });
}
template <class I>
void AddVIVIadrui_impl(I* r, const I* x, int n, const uint32_t* k) { addscatter(r, x, n, k); }
// Same accumulation with 16-bit indices, which can address elements 0 to 65535 of r.
template <class I>
void AddVIVIadrusi_impl(I* r, const I* x, int n, const uint16_t* k) { addscatter(r, x, n, k); }
template <class I>
void MulRVR_impl(I* r, const double* p, const double* v, int n) {
  // The factor is copied before any store, so it stays the same for the whole array even if it
  // lies inside r.
  double t = *p;
  if (ov(r, n, sizeof(I), v)) {
    for (int i = 0; i < n; ++i) RMulRR(&r[i], &v[i], &t);
    return;
  }
  twopass(
      n, [&](int i) { double a = v[i], b = t; pin(a, b); return pm(a, b); },
      [&](int i) { double a = v[i], b = t; pin(a, b); return pm(a, b); }, into(r));
}
template <class I>
void MulIVR_impl(I* r, const I* x, const double* v, int n) {
  const double a = x->inf, b = x->sup;
  if (ov(r, n, sizeof(I), v) || ov(r, 1, sizeof(I), x)) {
    for (int i = 0; i < n; ++i) {
      I t = mk<I>(v[i], v[i]);
      RMulII(&r[i], x, &t);
    }
    return;
  }
  // The endpoint of X is chosen per element by the sign of v[i]: for X = [1, 3] and v[i] = -2, the
  // lower bound is 3 * -2 = -6 and the upper 1 * -2 = -2.
  twopass(
      n, [&](int i) { double w = v[i], s = w >= 0 ? a : b; pin(w, s); return pm(s, w); },
      [&](int i) { double w = v[i], s = w >= 0 ? b : a; pin(w, s); return pm(s, w); }, into(r));
}
template <class I>
void MulRVI_impl(I* r, const double* p, const I* y, int n) {
  const double t = *p;
  // With a negative factor the passes read opposite bounds of y, which does not work in place: for
  // t = -1 and y[i] = [1, 2], the first pass would store -2 over y[i].inf, and the second would
  // turn that into 2 instead of -1. When r is y, the element-wise call reads both bounds before it
  // stores either.
  if (ov(r, n, sizeof(I), y) || ov(r, n, sizeof(I), p)) {
    for (int i = 0; i < n; ++i) RMulRI(&r[i], &t, &y[i]);
    return;
  }
  // The factor is the same for all elements, so its sign is tested once; it decides only which
  // bound of y[i] each pass reads.
  const bool neg = t < 0;
  twopass(
      n, [&](int i) { double w = neg ? y[i].sup : y[i].inf, s = t; pin(w, s); return pm(w, s); },
      [&](int i) { double w = neg ? y[i].inf : y[i].sup, s = t; pin(w, s); return pm(w, s); }, into(r));
}
// The sign class of X is decided once; each element switches down, then up.
template <class I>
void MulIVI_impl(I* r, const I* x, const I* y, int n) {
  // The bounds of X are copied up front, so storing into r cannot change the factor even if x
  // points at one of r's elements.
  const double a = x->inf, b = x->sup;
  const int kx = 3 * signclass(a, b);
  for (int i = 0; i < n; ++i) {
    // Starting from zero sums turns the accumulation into a plain product. Both bounds of y[i] are
    // copied before r[i] is stored, so r may be y.
    double c = y[i].inf, d = y[i].sup, s = 0, t = 0;
    macbounds(kx + signclass(c, d), a, b, c, d, s, t);
    r[i].inf = s;
    r[i].sup = t;
  }
  // macbounds leaves upward rounding in force after each element; this single call restores
  // round-to-nearest for the whole loop.
  rnear();
}
// Adds X * y[i] to r[i], so r must be initialised before the call. Only the class of y[i] changes
// from one element to the next.
template <class I>
void MacIVI_impl(I* r, const I* x, const I* y, int n) {
  const double a = x->inf, b = x->sup;
  const int kx = 3 * signclass(a, b);
  for (int i = 0; i < n; ++i) {
    double c = y[i].inf, d = y[i].sup, s = r[i].inf, t = r[i].sup;
    macbounds(kx + signclass(c, d), a, b, c, d, s, t);
    r[i].inf = s;
    r[i].sup = t;
  }
  rnear();
}
// Scattered form of MacIVI_impl: the product X * y[i] goes to r[k[i]]. The target is read again in
// each iteration and stored before the next, so repeated indices add up. Indices are not
// range-checked.
template <class I, class K>
inline void macscatter(I* r, const I* x, const I* y, int n, const K* k) {
  const double a = x->inf, b = x->sup;
  const int kx = 3 * signclass(a, b);
  for (int i = 0; i < n; ++i) {
    double c = y[i].inf, d = y[i].sup, s = r[k[i]].inf, t = r[k[i]].sup;
    macbounds(kx + signclass(c, d), a, b, c, d, s, t);
    r[k[i]].inf = s;
    r[k[i]].sup = t;
  }
  rnear();
}
template <class I>
void MacIVIadrui_impl(I* r, const I* x, const I* y, int n, const uint32_t* k) { macscatter(r, x, y, n, k); }
template <class I>
void MacIVIadrusi_impl(I* r, const I* x, const I* y, int n, const uint16_t* k) { macscatter(r, x, y, n, k); }
template <class I>
void DivVRR_impl(I* r, const double* v, const double* p, int n) {
  // One divisor serves the whole array and is copied first, so a store into r cannot change it
  // halfway.
  double t = *p;
  if (ov(r, n, sizeof(I), v)) {
    for (int i = 0; i < n; ++i) RDivRR(&r[i], &v[i], &t);
    return;
  }
  twopass(
      n, [&](int i) { double a = v[i], b = t; pin(a, b); return a / b; },
      [&](int i) { double a = v[i], b = t; pin(a, b); return a / b; }, into(r));
}
// Each element goes through the scalar division, which picks the endpoints by the sign of the
// divisor. The local copy of the divisor keeps it constant if it is stored inside r.
template <class I>
void DivVIR_impl(I* r, const I* x, const double* p, int n) {
  double t = *p;
  for (int i = 0; i < n; ++i) RDivIR(&r[i], &x[i], &t);
}
template <class I>
void DivVRI_impl(I* r, const double* v, const I* y, int n) {
  // The interval divisor is copied for the same reason: after the first store, *y could have
  // changed if it lies in r. The test for a divisor containing zero is repeated per element,
  // because its outcome also depends on the numerator.
  const I Y = *y;
  for (int i = 0; i < n; ++i) {
    double t = v[i];
    RDivRI(&r[i], &t, &Y);
  }
}
template <class I>
void DivVII_impl(I* r, const I* x, const I* y, int n) {
  const I Y = *y;
  for (int i = 0; i < n; ++i) RDivII(&r[i], &x[i], &Y);
}
// Encloses the scalar product of p and q. Unlike MacRR_impl it starts from zero and overwrites r,
// so n = 0 gives [0, 0]. For p = (1, 2) and q = (3, 4) both bounds come to 3 + 8 = 11.
template <class I>
void MacVRVR_impl(I* r, const double* p, const double* q, int n) {
  double lo = 0, hi = 0;
  rdown();
  for (int i = 0; i < n; ++i) {
    double a = p[i], b = q[i];
    pin(a, b, lo);
    lo = lo + pm(a, b);
  }
  pin(lo);
  // The second loop repeats all products under upward rounding with its own sum; the lower sum is
  // already pinned and is not touched again.
  rup();
  for (int i = 0; i < n; ++i) {
    double a = p[i], b = q[i];
    pin(a, b, hi);
    hi = hi + pm(a, b);
  }
  pin(hi);
  rnear();
  r->inf = lo;
  r->sup = hi;
}
// Scalar product of points and intervals, started from zero. Each term takes the bound of y[i]
// that suits the sign of p[i]: -1 with [2, 3] adds -3 to the lower and -2 to the upper sum.
template <class I>
void MacVRVI_impl(I* r, const double* p, const I* y, int n) {
  double lo = 0, hi = 0;
  rdown();
  for (int i = 0; i < n; ++i) {
    double a = p[i], b = a >= 0 ? y[i].inf : y[i].sup;
    pin(a, b, lo);
    lo = lo + pm(a, b);
  }
  pin(lo);
  rup();
  for (int i = 0; i < n; ++i) {
    double a = p[i], b = a >= 0 ? y[i].sup : y[i].inf;
    pin(a, b, hi);
    hi = hi + pm(a, b);
  }
  pin(hi);
  rnear();
  r->inf = lo;
  r->sup = hi;
}
template <class I>
void MacVIVI_impl(I* r, const I* x, const I* y, int n) {
  // The sum is built in a local interval and stored at the end, so r may point at an element of x
  // or y. Whatever r held before is discarded, and n = 0 yields [0, 0].
  I s = mk<I>(0, 0);
  for (int i = 0; i < n; ++i) RMacII(&s, &x[i], &y[i]);
  *r = s;
}
// Going forwards also works when r starts at the same address as x: slot i of the double array
// never lies beyond element i of the interval array, so no unread interval is overwritten.
template <class I>
void InfV_impl(double* r, const I* x, int n) {
  for (int i = 0; i < n; ++i) r[i] = x[i].inf;
}
template <class I>
void SupV_impl(double* r, const I* x, int n) {
  for (int i = 0; i < n; ++i) r[i] = x[i].sup;
}
template <class I>
void NegV_impl(I* r, const I* x, int n) {
  for (int i = 0; i < n; ++i) RNeg(&r[i], &x[i]);
}
// Applies the steps of Mid_impl to each element; without overlap, upward rounding is set once for
// the whole loop.
template <class I>
void MidV_impl(double* r, const I* x, int n) {
  if (ov(r, n, sizeof(double), x)) {
    for (int i = 0; i < n; ++i) r[i] = RMid(&x[i]);
    return;
  }
  rup();
  for (int i = 0; i < n; ++i) {
    double a = x[i].inf, b = x[i].sup;
    pin(a, b);
    double w = b - a;
    pin(w);
    double h = w / 2;
    pin(h);
    double m = a + h;
    pin(m);
    r[i] = m;
  }
  rnear();
}
template <class I>
void MidRadV_impl(double* r, double* rad, const I* x, int n) {
  for (int i = 0; i < n; ++i) {
    // Both outputs pass through locals, so x[i] has been read completely before either array is
    // written.
    double m, h;
    RMidRad(&m, &h, &x[i]);
    r[i] = m;
    rad[i] = h;
  }
}
template <class I>
void DiamV_impl(double* r, const I* x, int n) {
  if (ov(r, n, sizeof(double), x)) {
    for (int i = 0; i < n; ++i) r[i] = RDiam(&x[i]);
    return;
  }
  // As in Diam_impl the widths are rounded up, here with one mode switch for all elements.
  rup();
  for (int i = 0; i < n; ++i) {
    double a = x[i].inf, b = x[i].sup;
    pin(a, b);
    double w = b - a;
    pin(w);
    r[i] = w;
  }
  rnear();
}
template <class I>
void AbsV_impl(double* r, const I* x, int n) {
  for (int i = 0; i < n; ++i) r[i] = RAbs(&x[i]);
}
// Stops at the first empty intersection. That element has already been stored with its crossed
// bounds, and the later elements of r keep their old contents, so after a return of 0 the array is
// only partly updated. With n = 0 the result is 1.
template <class I>
int IntersectionV_impl(I* r, const I* x, const I* y, int n) {
  for (int i = 0; i < n; ++i)
    if (!RIntersection(&r[i], &x[i], &y[i])) return 0;
  return 1;
}
template <class I>
void HullVR_impl(I* r, const double* p, int n) {
  if (ov(r, n, sizeof(I), p)) {
    // When both arrays start at one address, going down means that r[i] overwrites only points
    // already used: storing r[2] covers p[4] and p[5], while p[0] and p[1] are still needed. Going
    // up, r[0] would destroy p[1] before it was read.
    for (int i = n - 1; i >= 0; --i) {  // r[i] covers p[2i], p[2i+1]: go backwards
      // The copy is needed for i = 0, where r[0] covers p[0] itself.
      double t = p[i];
      RHullR(&r[i], &t);
    }
    return;
  }
  for (int i = 0; i < n; ++i) RHullR(&r[i], &p[i]);
}
// The two points are sorted per element by the scalar hull, so p[i] may be larger than q[i].
template <class I>
void HullVRVR_impl(I* r, const double* p, const double* q, int n) {
  for (int i = 0; i < n; ++i) {
    double a = p[i], b = q[i];
    RHullRR(&r[i], &a, &b);
  }
}
template <class I>
void HullVRVI_impl(I* r, const double* p, const I* y, int n) {
  for (int i = 0; i < n; ++i) {
    double a = p[i];
    RHullRI(&r[i], &a, &y[i]);
  }
}
template <class I>
void HullVIVI_impl(I* r, const I* x, const I* y, int n) {
  for (int i = 0; i < n; ++i) RHullII(&r[i], &x[i], &y[i]);
}
// The array predicates return 1 only if all elements pass; they stop at the first failure and
// return 1 for n = 0.
template <class I>
int InVR_impl(const double* p, const I* y, int n) {
  for (int i = 0; i < n; ++i)
    if (!RInR(&p[i], &y[i])) return 0;
  return 1;
}
template <class I>
int InVI_impl(const I* x, const I* y, int n) {
  for (int i = 0; i < n; ++i)
    if (!RInI(&x[i], &y[i])) return 0;
  return 1;
}
template <class I>
int InInteriorVR_impl(const double* p, const I* y, int n) {
  for (int i = 0; i < n; ++i)
    if (!RInInteriorR(&p[i], &y[i])) return 0;
  return 1;
}
template <class I>
int InInteriorVI_impl(const I* x, const I* y, int n) {
  for (int i = 0; i < n; ++i)
    if (!RInInteriorI(&x[i], &y[i])) return 0;
  return 1;
}
template <class I>
int IsEqualV_impl(const I* x, const I* y, int n) {
  for (int i = 0; i < n; ++i)
    if (!RIsEqual(&x[i], &y[i])) return 0;
  return 1;
}
template <class I>
void SetToZeroV_impl(I* r, int n) {
  for (int i = 0; i < n; ++i) r[i] = mk<I>(0, 0);
}
template <class I>
void SetToZeroVs_impl(I* r, int n, int s) {
  // The stride s counts intervals, not bytes: n = 3 and s = 4 clear elements 0, 4 and 8 and leave
  // those between alone. The index is widened to long before the multiplication, so where long is
  // wider than int the product does not overflow int.
  for (int i = 0; i < n; ++i) r[(long)i * s] = mk<I>(0, 0);
}

}  // namespace zb

// The exported names come in pairs, one for each interval type, and forward to the same template.
// Routines with only double parameters must name the interval type explicitly because it cannot be
// deduced; here it also selects the step eta.
double dBiasPredR(const double* x) { return zb::PredR_impl<t_dbiasinterval>(x); }
double ldBiasPredR(const double* x) { return zb::PredR_impl<t_ldbiasinterval>(x); }
double dBiasSuccR(const double* x) { return zb::SuccR_impl<t_dbiasinterval>(x); }
double ldBiasSuccR(const double* x) { return zb::SuccR_impl<t_ldbiasinterval>(x); }
void dBiasSuccI(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::SuccI_impl(r, x); }
void ldBiasSuccI(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::SuccI_impl(r, x); }
// The int result must not be dropped: 0 means that r holds crossed bounds.
int dBiasPredI(t_dbiasinterval* r, const t_dbiasinterval* x) { return zb::PredI_impl(r, x); }
int ldBiasPredI(t_ldbiasinterval* r, const t_ldbiasinterval* x) { return zb::PredI_impl(r, x); }
void dBiasAddRR(t_dbiasinterval* r, const double* x, const double* y) { zb::AddRR_impl(r, x, y); }
void ldBiasAddRR(t_ldbiasinterval* r, const double* x, const double* y) { zb::AddRR_impl(r, x, y); }
void dBiasAddRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y) { zb::AddRI_impl(r, x, y); }
void ldBiasAddRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y) { zb::AddRI_impl(r, x, y); }
void dBiasAddII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { zb::AddII_impl(r, x, y); }
void ldBiasAddII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { zb::AddII_impl(r, x, y); }
void dBiasSubRR(t_dbiasinterval* r, const double* x, const double* y) { zb::SubRR_impl(r, x, y); }
void ldBiasSubRR(t_ldbiasinterval* r, const double* x, const double* y) { zb::SubRR_impl(r, x, y); }
void dBiasSubRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y) { zb::SubRI_impl(r, x, y); }
void ldBiasSubRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y) { zb::SubRI_impl(r, x, y); }
void dBiasSubIR(t_dbiasinterval* r, const t_dbiasinterval* x, const double* y) { zb::SubIR_impl(r, x, y); }
void ldBiasSubIR(t_ldbiasinterval* r, const t_ldbiasinterval* x, const double* y) { zb::SubIR_impl(r, x, y); }
void dBiasSubII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { zb::SubII_impl(r, x, y); }
void ldBiasSubII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { zb::SubII_impl(r, x, y); }
void dBiasMulRR(t_dbiasinterval* r, const double* x, const double* y) { zb::MulRR_impl(r, x, y); }
void ldBiasMulRR(t_ldbiasinterval* r, const double* x, const double* y) { zb::MulRR_impl(r, x, y); }
void dBiasMulRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y) { zb::MulRI_impl(r, x, y); }
void ldBiasMulRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y) { zb::MulRI_impl(r, x, y); }
void dBiasMulII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { zb::MulII_impl(r, x, y); }
void ldBiasMulII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { zb::MulII_impl(r, x, y); }
void dBiasDivRR(t_dbiasinterval* r, const double* x, const double* y) { zb::DivRR_impl(r, x, y); }
void ldBiasDivRR(t_ldbiasinterval* r, const double* x, const double* y) { zb::DivRR_impl(r, x, y); }
void dBiasDivRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y) { zb::DivRI_impl(r, x, y); }
void ldBiasDivRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y) { zb::DivRI_impl(r, x, y); }
void dBiasDivIR(t_dbiasinterval* r, const t_dbiasinterval* x, const double* y) { zb::DivIR_impl(r, x, y); }
void ldBiasDivIR(t_ldbiasinterval* r, const t_ldbiasinterval* x, const double* y) { zb::DivIR_impl(r, x, y); }
void dBiasDivII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { zb::DivII_impl(r, x, y); }
void ldBiasDivII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { zb::DivII_impl(r, x, y); }
void dBiasMacRR(t_dbiasinterval* r, const double* x, const double* y) { zb::MacRR_impl(r, x, y); }
void ldBiasMacRR(t_ldbiasinterval* r, const double* x, const double* y) { zb::MacRR_impl(r, x, y); }
void dBiasMacRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y) { zb::MacRI_impl(r, x, y); }
void ldBiasMacRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y) { zb::MacRI_impl(r, x, y); }
void dBiasMacII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { zb::MacII_impl(r, x, y); }
void ldBiasMacII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { zb::MacII_impl(r, x, y); }
void dBiasNeg(t_dbiasinterval* r, const t_dbiasinterval* x) { zb::Neg_impl(r, x); }
void ldBiasNeg(t_ldbiasinterval* r, const t_ldbiasinterval* x) { zb::Neg_impl(r, x); }
double dBiasMid(const t_dbiasinterval* x) { return zb::Mid_impl(x); }
double ldBiasMid(const t_ldbiasinterval* x) { return zb::Mid_impl(x); }
double dBiasDiam(const t_dbiasinterval* x) { return zb::Diam_impl(x); }
double ldBiasDiam(const t_ldbiasinterval* x) { return zb::Diam_impl(x); }
void dBiasMidRad(double* mid, double* rad, const t_dbiasinterval* x) { zb::MidRad_impl(mid, rad, x); }
void ldBiasMidRad(double* mid, double* rad, const t_ldbiasinterval* x) { zb::MidRad_impl(mid, rad, x); }
double dBiasAbs(const t_dbiasinterval* x) { return zb::Abs_impl(x); }
double ldBiasAbs(const t_ldbiasinterval* x) { return zb::Abs_impl(x); }
double dBiasDistRI(const double* x, const t_dbiasinterval* y) { return zb::DistRI_impl(x, y); }
double ldBiasDistRI(const double* x, const t_ldbiasinterval* y) { return zb::DistRI_impl(x, y); }
double dBiasDistII(const t_dbiasinterval* x, const t_dbiasinterval* y) { return zb::DistII_impl(x, y); }
double ldBiasDistII(const t_ldbiasinterval* x, const t_ldbiasinterval* y) { return zb::DistII_impl(x, y); }
int dBiasIntersection(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { return zb::Intersection_impl(r, x, y); }
int ldBiasIntersection(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { return zb::Intersection_impl(r, x, y); }
void dBiasHullR(t_dbiasinterval* r, const double* x) { zb::HullR_impl(r, x); }
void ldBiasHullR(t_ldbiasinterval* r, const double* x) { zb::HullR_impl(r, x); }
void dBiasHullRR(t_dbiasinterval* r, const double* x, const double* y) { zb::HullRR_impl(r, x, y); }
void ldBiasHullRR(t_ldbiasinterval* r, const double* x, const double* y) { zb::HullRR_impl(r, x, y); }
void dBiasHullRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y) { zb::HullRI_impl(r, x, y); }
void ldBiasHullRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y) { zb::HullRI_impl(r, x, y); }
void dBiasHullII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { zb::HullII_impl(r, x, y); }
void ldBiasHullII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { zb::HullII_impl(r, x, y); }
int dBiasInR(const double* x, const t_dbiasinterval* y) { return zb::InR_impl(x, y); }
int ldBiasInR(const double* x, const t_ldbiasinterval* y) { return zb::InR_impl(x, y); }
int dBiasInI(const t_dbiasinterval* x, const t_dbiasinterval* y) { return zb::InI_impl(x, y); }
int ldBiasInI(const t_ldbiasinterval* x, const t_ldbiasinterval* y) { return zb::InI_impl(x, y); }
int dBiasInInteriorR(const double* x, const t_dbiasinterval* y) { return zb::InInteriorR_impl(x, y); }
int ldBiasInInteriorR(const double* x, const t_ldbiasinterval* y) { return zb::InInteriorR_impl(x, y); }
int dBiasInInteriorI(const t_dbiasinterval* x, const t_dbiasinterval* y) { return zb::InInteriorI_impl(x, y); }
int ldBiasInInteriorI(const t_ldbiasinterval* x, const t_ldbiasinterval* y) { return zb::InInteriorI_impl(x, y); }
int dBiasIsEqual(const t_dbiasinterval* x, const t_dbiasinterval* y) { return zb::IsEqual_impl(x, y); }
int ldBiasIsEqual(const t_ldbiasinterval* x, const t_ldbiasinterval* y) { return zb::IsEqual_impl(x, y); }
// The interval type is again given explicitly, as it appears only in the choice of the step.
void dBiasPredVR(double* r, const double* p, int n) { zb::PredVR_impl<t_dbiasinterval>(r, p, n); }
void ldBiasPredVR(double* r, const double* p, int n) { zb::PredVR_impl<t_ldbiasinterval>(r, p, n); }
void dBiasSuccVR(double* r, const double* p, int n) { zb::SuccVR_impl<t_dbiasinterval>(r, p, n); }
void ldBiasSuccVR(double* r, const double* p, int n) { zb::SuccVR_impl<t_ldbiasinterval>(r, p, n); }
void dBiasSuccVI(t_dbiasinterval* r, const t_dbiasinterval* x, int n) { zb::SuccVI_impl(r, x, n); }
void ldBiasSuccVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n) { zb::SuccVI_impl(r, x, n); }
void dBiasAddVRVR(t_dbiasinterval* r, const double* p, const double* q, int n) { zb::AddVRVR_impl(r, p, q, n); }
void ldBiasAddVRVR(t_ldbiasinterval* r, const double* p, const double* q, int n) { zb::AddVRVR_impl(r, p, q, n); }
void dBiasAddVRVI(t_dbiasinterval* r, const double* p, const t_dbiasinterval* y, int n) { zb::AddVRVI_impl(r, p, y, n); }
void ldBiasAddVRVI(t_ldbiasinterval* r, const double* p, const t_ldbiasinterval* y, int n) { zb::AddVRVI_impl(r, p, y, n); }
void dBiasAddVIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { zb::AddVIVI_impl(r, x, y, n); }
void ldBiasAddVIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { zb::AddVIVI_impl(r, x, y, n); }
void dBiasSubVRVR(t_dbiasinterval* r, const double* p, const double* q, int n) { zb::SubVRVR_impl(r, p, q, n); }
void ldBiasSubVRVR(t_ldbiasinterval* r, const double* p, const double* q, int n) { zb::SubVRVR_impl(r, p, q, n); }
void dBiasSubVRVI(t_dbiasinterval* r, const double* p, const t_dbiasinterval* y, int n) { zb::SubVRVI_impl(r, p, y, n); }
void ldBiasSubVRVI(t_ldbiasinterval* r, const double* p, const t_ldbiasinterval* y, int n) { zb::SubVRVI_impl(r, p, y, n); }
void dBiasSubVIVR(t_dbiasinterval* r, const t_dbiasinterval* x, const double* q, int n) { zb::SubVIVR_impl(r, x, q, n); }
void ldBiasSubVIVR(t_ldbiasinterval* r, const t_ldbiasinterval* x, const double* q, int n) { zb::SubVIVR_impl(r, x, q, n); }
void dBiasSubVIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { zb::SubVIVI_impl(r, x, y, n); }
void ldBiasSubVIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { zb::SubVIVI_impl(r, x, y, n); }
void dBiasAddVIVIadrui(t_dbiasinterval* r, const t_dbiasinterval* x, int n, const uint32_t* k) { zb::AddVIVIadrui_impl(r, x, n, k); }
void ldBiasAddVIVIadrui(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n, const uint32_t* k) { zb::AddVIVIadrui_impl(r, x, n, k); }
void dBiasAddVIVIadrusi(t_dbiasinterval* r, const t_dbiasinterval* x, int n, const uint16_t* k) { zb::AddVIVIadrusi_impl(r, x, n, k); }
void ldBiasAddVIVIadrusi(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n, const uint16_t* k) { zb::AddVIVIadrusi_impl(r, x, n, k); }
void dBiasMulRVR(t_dbiasinterval* r, const double* p, const double* v, int n) { zb::MulRVR_impl(r, p, v, n); }
void ldBiasMulRVR(t_ldbiasinterval* r, const double* p, const double* v, int n) { zb::MulRVR_impl(r, p, v, n); }
void dBiasMulIVR(t_dbiasinterval* r, const t_dbiasinterval* x, const double* v, int n) { zb::MulIVR_impl(r, x, v, n); }
void ldBiasMulIVR(t_ldbiasinterval* r, const t_ldbiasinterval* x, const double* v, int n) { zb::MulIVR_impl(r, x, v, n); }
void dBiasMulRVI(t_dbiasinterval* r, const double* p, const t_dbiasinterval* y, int n) { zb::MulRVI_impl(r, p, y, n); }
void ldBiasMulRVI(t_ldbiasinterval* r, const double* p, const t_ldbiasinterval* y, int n) { zb::MulRVI_impl(r, p, y, n); }
void dBiasMulIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { zb::MulIVI_impl(r, x, y, n); }
void ldBiasMulIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { zb::MulIVI_impl(r, x, y, n); }
void dBiasMacIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { zb::MacIVI_impl(r, x, y, n); }
void ldBiasMacIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { zb::MacIVI_impl(r, x, y, n); }
void dBiasMacIVIadrui(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n, const uint32_t* k) { zb::MacIVIadrui_impl(r, x, y, n, k); }
void ldBiasMacIVIadrui(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n, const uint32_t* k) { zb::MacIVIadrui_impl(r, x, y, n, k); }
void dBiasMacIVIadrusi(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n, const uint16_t* k) { zb::MacIVIadrusi_impl(r, x, y, n, k); }
void ldBiasMacIVIadrusi(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n, const uint16_t* k) { zb::MacIVIadrusi_impl(r, x, y, n, k); }
void dBiasDivVRR(t_dbiasinterval* r, const double* v, const double* p, int n) { zb::DivVRR_impl(r, v, p, n); }
void ldBiasDivVRR(t_ldbiasinterval* r, const double* v, const double* p, int n) { zb::DivVRR_impl(r, v, p, n); }
void dBiasDivVIR(t_dbiasinterval* r, const t_dbiasinterval* x, const double* p, int n) { zb::DivVIR_impl(r, x, p, n); }
void ldBiasDivVIR(t_ldbiasinterval* r, const t_ldbiasinterval* x, const double* p, int n) { zb::DivVIR_impl(r, x, p, n); }
void dBiasDivVRI(t_dbiasinterval* r, const double* v, const t_dbiasinterval* y, int n) { zb::DivVRI_impl(r, v, y, n); }
void ldBiasDivVRI(t_ldbiasinterval* r, const double* v, const t_ldbiasinterval* y, int n) { zb::DivVRI_impl(r, v, y, n); }
void dBiasDivVII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { zb::DivVII_impl(r, x, y, n); }
void ldBiasDivVII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { zb::DivVII_impl(r, x, y, n); }
// Despite sharing the Mac prefix with the scalar accumulators, the scalar product forms write a
// single interval and ignore its previous value. A caller that wants a running total has to add
// the result itself.
void dBiasMacVRVR(t_dbiasinterval* r, const double* p, const double* q, int n) { zb::MacVRVR_impl(r, p, q, n); }
void ldBiasMacVRVR(t_ldbiasinterval* r, const double* p, const double* q, int n) { zb::MacVRVR_impl(r, p, q, n); }
void dBiasMacVRVI(t_dbiasinterval* r, const double* p, const t_dbiasinterval* y, int n) { zb::MacVRVI_impl(r, p, y, n); }
void ldBiasMacVRVI(t_ldbiasinterval* r, const double* p, const t_ldbiasinterval* y, int n) { zb::MacVRVI_impl(r, p, y, n); }
void dBiasMacVIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { zb::MacVIVI_impl(r, x, y, n); }
void ldBiasMacVIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { zb::MacVIVI_impl(r, x, y, n); }
void dBiasInfV(double* r, const t_dbiasinterval* x, int n) { zb::InfV_impl(r, x, n); }
void ldBiasInfV(double* r, const t_ldbiasinterval* x, int n) { zb::InfV_impl(r, x, n); }
void dBiasSupV(double* r, const t_dbiasinterval* x, int n) { zb::SupV_impl(r, x, n); }
void ldBiasSupV(double* r, const t_ldbiasinterval* x, int n) { zb::SupV_impl(r, x, n); }
void dBiasNegV(t_dbiasinterval* r, const t_dbiasinterval* x, int n) { zb::NegV_impl(r, x, n); }
void ldBiasNegV(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n) { zb::NegV_impl(r, x, n); }
void dBiasMidV(double* r, const t_dbiasinterval* x, int n) { zb::MidV_impl(r, x, n); }
void ldBiasMidV(double* r, const t_ldbiasinterval* x, int n) { zb::MidV_impl(r, x, n); }
void dBiasMidRadV(double* r, double* rad, const t_dbiasinterval* x, int n) { zb::MidRadV_impl(r, rad, x, n); }
void ldBiasMidRadV(double* r, double* rad, const t_ldbiasinterval* x, int n) { zb::MidRadV_impl(r, rad, x, n); }
void dBiasDiamV(double* r, const t_dbiasinterval* x, int n) { zb::DiamV_impl(r, x, n); }
void ldBiasDiamV(double* r, const t_ldbiasinterval* x, int n) { zb::DiamV_impl(r, x, n); }
void dBiasAbsV(double* r, const t_dbiasinterval* x, int n) { zb::AbsV_impl(r, x, n); }
void ldBiasAbsV(double* r, const t_ldbiasinterval* x, int n) { zb::AbsV_impl(r, x, n); }
void dBiasHullVR(t_dbiasinterval* r, const double* p, int n) { zb::HullVR_impl(r, p, n); }
void ldBiasHullVR(t_ldbiasinterval* r, const double* p, int n) { zb::HullVR_impl(r, p, n); }
void dBiasHullVRVR(t_dbiasinterval* r, const double* p, const double* q, int n) { zb::HullVRVR_impl(r, p, q, n); }
void ldBiasHullVRVR(t_ldbiasinterval* r, const double* p, const double* q, int n) { zb::HullVRVR_impl(r, p, q, n); }
void dBiasHullVRVI(t_dbiasinterval* r, const double* p, const t_dbiasinterval* y, int n) { zb::HullVRVI_impl(r, p, y, n); }
void ldBiasHullVRVI(t_ldbiasinterval* r, const double* p, const t_ldbiasinterval* y, int n) { zb::HullVRVI_impl(r, p, y, n); }
void dBiasHullVIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { zb::HullVIVI_impl(r, x, y, n); }
void ldBiasHullVIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { zb::HullVIVI_impl(r, x, y, n); }
void dBiasSetToZeroV(t_dbiasinterval* r, int n) { zb::SetToZeroV_impl(r, n); }
void ldBiasSetToZeroV(t_ldbiasinterval* r, int n) { zb::SetToZeroV_impl(r, n); }
void dBiasSetToZeroVs(t_dbiasinterval* r, int n, int s) { zb::SetToZeroVs_impl(r, n, s); }
void ldBiasSetToZeroVs(t_ldbiasinterval* r, int n, int s) { zb::SetToZeroVs_impl(r, n, s); }
int dBiasPredVI(t_dbiasinterval* r, const t_dbiasinterval* x, int n) { return zb::PredVI_impl(r, x, n); }
int ldBiasPredVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n) { return zb::PredVI_impl(r, x, n); }
int dBiasIntersectionV(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { return zb::IntersectionV_impl(r, x, y, n); }
int ldBiasIntersectionV(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { return zb::IntersectionV_impl(r, x, y, n); }
int dBiasInVR(const double* p, const t_dbiasinterval* y, int n) { return zb::InVR_impl(p, y, n); }
int ldBiasInVR(const double* p, const t_ldbiasinterval* y, int n) { return zb::InVR_impl(p, y, n); }
int dBiasInVI(const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { return zb::InVI_impl(x, y, n); }
int ldBiasInVI(const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { return zb::InVI_impl(x, y, n); }
int dBiasInInteriorVR(const double* p, const t_dbiasinterval* y, int n) { return zb::InInteriorVR_impl(p, y, n); }
int ldBiasInInteriorVR(const double* p, const t_ldbiasinterval* y, int n) { return zb::InInteriorVR_impl(p, y, n); }
int dBiasInInteriorVI(const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { return zb::InInteriorVI_impl(x, y, n); }
int ldBiasInInteriorVI(const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { return zb::InInteriorVI_impl(x, y, n); }
int dBiasIsEqualV(const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { return zb::IsEqualV_impl(x, y, n); }
int ldBiasIsEqualV(const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { return zb::IsEqualV_impl(x, y, n); }
void ldBiasI2I(t_dbiasinterval* r, const t_ldbiasinterval* x) {
  // the quad type is the double: the conversion is exact and nothing moves
  double lo = x->inf, hi = x->sup;
  r->inf = lo;
  r->sup = hi;
}
// Converts n intervals in ascending order; each element is read in full before its counterpart is
// written.
void ldBiasVI2VI(t_dbiasinterval* r, const t_ldbiasinterval* x, int n) {
  for (int i = 0; i < n; ++i) ldBiasI2I(&r[i], &x[i]);
}
