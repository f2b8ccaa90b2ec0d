// Real-root isolation on (0, 1) of dense MPFR-interval polynomials: the same
// bisection as the exact variant, with outward rounding; an undecided sign
// aborts the attempt (isolation) or keeps the isolating interval unrefined
// (refinement).
#include <algorithm>
#include <cmath>
#include "numbers/mp/mp.h"
#include "parallel/velta.h"
#include "polynomials/polr_realroot.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

namespace {
// Walks a binary tree of subintervals, rescaling the polynomial at each step so that the current
// interval is again (0, 1), while lo and hi carry the real bounds. Sign variations of the reversed
// and shifted polynomial bound the roots inside: none ends the branch, one starts refinement, two
// or more split it. Results go to the shared list. The atomic abort flag is shared by all
// branches, and once it is set the returned counts are partial, so callers have to test it.
typedef t_polrdintfpmp P;
constexpr int undecided_sign = 2147483647;
inline t_intfpmp& at(P& p, int d) { return *p.getcoef(d); }
inline const t_intfpmp& at(const P& p, int d) { return *p.getcoef(d); }
inline int deg(const P& p) { return p.getdegreemax(); }
// True only when both bounds are zero; an interval that merely contains zero does not count as a
// root.
inline bool iszero(const t_intfpmp& x) { return mpfr_zero_p(x.inf) && mpfr_zero_p(x.sup); }

struct I {
  t_intfpmp v;
  I() { allocate(v); }
  I(const I&) = delete;
  I& operator=(const I&) = delete;
  ~I() { clear(v); }
  operator t_intfpmp&() { return v; }
};
// The polynomials of the walk, released however it ends.
typedef t_polrd_owned<P> t_walkp;
void midpoint(t_intfpmp& m, const t_intfpmp& a, const t_intfpmp& b) {
  add(m, a, b);
  div(m, m, 2);
}
// r over 0..n, zero cells
void zeros(P& r, const P& p) { r.init_set0(p.getvar(), 0, deg(p)); }
// copy makes its destination live: the cells start raw, and those made go
// when one is refused (error 436), r left empty
void copyp(P& r, const P& p) {
  r.init_set(p.getvar(), 0, deg(p));
  // d counts the cells already live, so the handler clears exactly those.
  int d = 0;
  try {
    for (; d <= deg(p); ++d) copy(at(r, d), at(p, d));
  } catch (...) {
    while (d > 0) clear(at(r, --d));
    r.clear_nocontent();
    throw;
  }
}
// Gives x^n p(1/x). r and p must be distinct, since cells are read from the opposite end.
void reverse(P& r, const P& p) {
  const int n = deg(p);
  for (int d = 0; d <= n; ++d) {
    mpfr_set(at(r, d).inf, at(p, n - d).inf, MPFR_RNDD);
    mpfr_set(at(r, d).sup, at(p, n - d).sup, MPFR_RNDU);
  }
}
// Gives 2^n p(x/2): the positive factor 2^n changes no sign and avoids divisions. With n = 2, 1 -
// 3x + 2x^2 becomes 4 - 6x + 2x^2, and the roots 1/2 and 1 become 1 and 2.
void lefthalf(P& r, const P& p) {
  const int n = deg(p);
  for (int d = 0; d <= n; ++d) {
    mpfr_mul_2si(at(r, d).inf, at(p, d).inf, n - d, MPFR_RNDD);
    mpfr_mul_2si(at(r, d).sup, at(p, d).sup, n - d, MPFR_RNDU);
  }
}
// w = the reversal of p shifted by one, and its variation count
int reversed_count(t_cctx* ctx, const P& p, P& w, bool& undecided) {
  zeros(w, p);
  reverse(w, p);
  polrd_realroot_taylorshift(ctx, w);
  undecided = false;
  return polrd_realroot_signdescartes_float(ctx, w, undecided);
}
double threshold(double width) { return width == 0 ? std::ldexp(1.0, -52) : width; }

// Whether (lo, hi) is narrower than 2^(8 - bits) of hi: a few bits above the
// last place of the bounds, which halving no longer narrows.
bool cluster(const t_intfpmp& lo, const t_intfpmp& hi, int bits) {
  I dm;
  diameter(dm, lo, hi);
  if (mpfr_zero_p(dm.v.sup) || mpfr_zero_p(hi.inf)) return false;
  // With bits = 64 and hi = 1 (MPFR exponent 1), the width's exponent must be below -55. The max
  // keeps the margin at one bit or more for tiny precisions.
  return mpfr_get_exp(dm.v.sup) < mpfr_get_exp(hi.inf) - std::max(bits - 8, 1);
}

int isolate(t_cctx* ctx, const P& p, stlifo_singleconsumer& list, const t_intfpmp& lo, const t_intfpmp& hi,
            int side, double width, std::atomic<bool>& abort, bool parallel, int bits) {
  t_walkp held;
  P& w = held.get();
  int c = 0;
  const int first = polrd_realroot_inzeroone_float_part1(ctx, p, w, list, lo, hi, side, width, c, abort);
  // With c at 0 or 1, w has already been cleared; only a larger count leaves it live here.
  if (c <= 1 || abort.load(std::memory_order_relaxed) || zlk_errorflag()) {
    if (c > 1) w.clear();
    return first;
  }
  if (cluster(lo, hi, bits)) {
    w.clear();
    realroot_listeborne_add(&list, lo, hi, side);
    return 1;
  }
  I m;
  midpoint(m, lo, hi);
  // The variation polynomial is no longer needed, so its cells are reused for the left half.
  lefthalf(w, p);
  int count = 0;
  if (parallel) {
    int left = 0;
    VELTA_independant_task<VELTADispatcherLocal> group;
    t_partask_polrd_realroot_float1 task(*ctx, w, list, lo, m, side, left, width, abort, bits);
    group.add(task);
    // The task may still be reading w, so the right half is shifted in a copy.
    t_walkp copied;
    P& r = copied.get();
    copyp(r, w);
    polrd_realroot_taylorshift(ctx, r);
    if (iszero(at(r, 0))) {
      realroot_listeborne_add(&list, m, m, side);
      ++count;
    }
    count += isolate(ctx, r, list, m, hi, side, width, abort, true, bits);
    // Both left and w belong to the task until this returns; reading the one or clearing the other
    // earlier would be a race.
    group.finish();
    count += left;
    r.clear();
  } else {
    count += isolate(ctx, w, list, lo, m, side, width, abort, false, bits);
    // The left recursion is over, so w can become the right half in place. Its constant term is
    // then the scaled value at the midpoint. An exact zero there is listed as (m, m), and neither
    // half counts it again because zero coefficients are skipped.
    polrd_realroot_taylorshift(ctx, w);
    if (iszero(at(w, 0))) {
      realroot_listeborne_add(&list, m, m, side);
      ++count;
    }
    count += isolate(ctx, w, list, m, hi, side, width, abort, false, bits);
  }
  w.clear();
  return count;
}
}  // namespace

// Zeros are skipped: signs +, 0, -, + give 2. The caller must clear undecided first, as it is only
// ever set here, and the count means nothing once it is set.
int polrd_realroot_signdescartes_float(t_cctx*, const P& p, bool& undecided) {
  int count = 0, last = 0;
  for (int d = 0; d <= deg(p); ++d) {
    const int s = sign(at(p, d));
    if (s == undecided_sign) {
      undecided = true;
      continue;
    }
    if (!s) continue;
    if (last && s != last) ++count;
    last = s;
  }
  return count;
}

// Stops at the first opposite sign, so undecided covers only the cells scanned up to there.
bool polrd_realroot_signdescartes_samesign_float(t_cctx*, const P& p, bool& undecided) {
  int first = 0;
  for (int d = 0; d <= deg(p); ++d) {
    const int s = sign(at(p, d));
    if (s == undecided_sign) {
      undecided = true;
      continue;
    }
    if (!s) continue;
    if (!first) first = s;
    else if (s != first) return false;
  }
  return true;
}

void polrd_realroot_taylorshift(t_cctx*, P& p) {
  const int n = deg(p);
  // j must ascend so that each cell adds its neighbour's value from the previous pass: x^2 goes
  // from 0, 0, 1 to 0, 1, 1 and then 1, 2, 1.
  for (int i = 1; i <= n; ++i)
    for (int j = n - i; j <= n - 1; ++j) add(at(p, j), at(p, j), at(p, j + 1));
}

void diameter(t_intfpmp& out, const t_intfpmp& lo, const t_intfpmp& hi) { sub(out, hi.sup, lo.inf); }

// Leaves w live only when count is 2 or more; the caller then owns its release. In the other cases
// w is cleared, and an undecided sign also reports count 0.
int polrd_realroot_inzeroone_float_part1(t_cctx* ctx, const P& p, P& w, stlifo_singleconsumer& list,
                                         const t_intfpmp& lo, const t_intfpmp& hi, int side, double width,
                                         int& count, std::atomic<bool>& abort) {
  bool undecided = false;
  count = reversed_count(ctx, p, w, undecided);
  if (undecided) {
    abort.store(true, std::memory_order_relaxed);
    w.clear();
    count = 0;
    return 0;
  }
  if (count >= 2) return 0;
  w.clear();
  if (count == 1) polrd_realroot_inzeroone_float_refine(ctx, p, list, lo, hi, side, width, 1);
  return count;
}

int polrd_realroot_inzeroone_float(t_cctx* ctx, const P& p, stlifo_singleconsumer& list, const t_intfpmp& lo,
                                   const t_intfpmp& hi, int side, double width, std::atomic<bool>& abort, int bits) {
  return isolate(ctx, p, list, lo, hi, side, width, abort, true, bits ? bits : ctx->getMpfrBitPrecision());
}
int polrd_realroot_inzeroone_float_seq(t_cctx* ctx, const P& p, stlifo_singleconsumer& list, const t_intfpmp& lo,
                                       const t_intfpmp& hi, int side, double width, std::atomic<bool>& abort,
                                       int bits) {
  return isolate(ctx, p, list, lo, hi, side, width, abort, false, bits ? bits : ctx->getMpfrBitPrecision());
}

bool polrd_realroot_inzeroone_float_refine(t_cctx* ctx, const P& p, stlifo_singleconsumer& list,
                                           const t_intfpmp& lo, const t_intfpmp& hi, int side, double width,
                                           int role) {
  bool undecided = false;
  (void)polrd_realroot_signdescartes_samesign_float(ctx, p, undecided);
  if (!undecided) {
    int c;
    {
      // The inner scope releases these cells before the recursion, so they do not pile up with
      // depth.
      t_walkp held;
      c = reversed_count(ctx, p, held.get(), undecided);
    }
    if (!undecided) {
      if (c != 1) return false;
      // Role 1 is the starting interval, -2 a run of left halves from it, -3 a run of right
      // halves. Role 0 means both ends have moved, and only then is the width tested. For a root
      // at 0.3 in (0, 1), (0, 0.5) has role -2 and (0.25, 0.5) role 0. A width of -1 accepts the
      // first such interval.
      if (role == 0) {
        bool accept = width == -1;
        if (!accept) {
          I dm;
          diameter(dm, lo, hi);
          const double mid = (mpfr_get_d(dm.v.inf, MPFR_RNDN) + mpfr_get_d(dm.v.sup, MPFR_RNDN)) / 2;
          accept = mid <= threshold(width);
        }
        if (accept) {
          realroot_listeborne_add(&list, lo, hi, side);
          return true;
        }
      }
      I m;
      midpoint(m, lo, hi);
      t_walkp left;
      P& l = left.get();
      zeros(l, p);
      lefthalf(l, p);
      bool pushed = polrd_realroot_inzeroone_float_refine(ctx, l, list, lo, m, side, width,
                                                          role == 1 || role == -2 ? -2 : 0);
      if (!pushed) {
        polrd_realroot_taylorshift(ctx, l);
        if (iszero(at(l, 0))) {
          realroot_listeborne_add(&list, m, m, side);
          pushed = true;
        }
      }
      if (!pushed)
        pushed = polrd_realroot_inzeroone_float_refine(ctx, l, list, m, hi, side, width,
                                                       role == 1 || role == -3 ? -3 : 0);
      l.clear();
      // When no narrower interval could be listed, the starting one is, so the root is not lost;
      // deeper levels just return false.
      if (!pushed && role == 1) {
        realroot_listeborne_add(&list, lo, hi, side);
        pushed = true;
      }
      return pushed;
    }
  }
  // an undecided sign: the isolating interval stays as it is
  if (role != 1) return false;
  realroot_listeborne_add(&list, lo, hi, side);
  return true;
}
