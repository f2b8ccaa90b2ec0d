#include "numbers/mp/intfpmp_ops.h"
#include <cstdint>

namespace {

// The sign of a bound; NaN counts as 0 and raises MPFR's range flag.
int sg(const __mpfr_struct* v) {
  if (mpfr_nan_p(v)) {
    mpfr_set_erangeflag();
    return 0;
  }
  return mpfr_sgn(v);
}

enum t_side { negative, straddling, positive };
t_side side(const t_intfpmp& x) {
  const int lo = sg(x.inf), hi = sg(x.sup);
  if (lo < 0) return hi <= 0 ? negative : straddling;
  return positive;
}

// A work interval at the destination's precisions, swapped in at the end so
// that the destination may be an operand.
struct t_work {
  t_intfpmp v;
  t_intfpmp& dst;
  explicit t_work(t_intfpmp& d) : dst(d) {
    mpfr_init2(v.inf, mpfr_get_prec(d.inf));
    try {
      mpfr_init2(v.sup, mpfr_get_prec(d.sup));
    } catch (...) {
      mpfr_clear(v.inf);  // memory refused (error 436): both bounds or none
      throw;
    }
  }
  ~t_work() {
    mpfr_swap(v.inf, dst.inf);
    mpfr_swap(v.sup, dst.sup);
    mpfr_clear(v.inf);
    mpfr_clear(v.sup);
  }
};

const __mpfr_struct* bound(const t_intfpmp& x, int i) { return i == 1 ? x.inf : x.sup; }

// A scratch number of a given precision, released however the scope ends.
struct t_scratch {
  mpfr_t v;
  explicit t_scratch(mpfr_prec_t p) { mpfr_init2(v, p); }
  t_scratch(const t_scratch&) = delete;
  t_scratch& operator=(const t_scratch&) = delete;
  ~t_scratch() { mpfr_clear(v); }
};

}  // namespace

void add(t_intfpmp& r, const t_intfpmp& a, const t_intfpmp& b) {
  t_work w(r);
  mpfr_add(w.v.inf, a.inf, b.inf, MPFR_RNDD);
  mpfr_add(w.v.sup, a.sup, b.sup, MPFR_RNDU);
}

void sub(t_intfpmp& r, const __mpfr_struct* x, const __mpfr_struct* y) {
  t_work w(r);
  mpfr_sub(w.v.inf, x, y, MPFR_RNDD);
  mpfr_sub(w.v.sup, x, y, MPFR_RNDU);
}

void mul(t_intfpmp& r, const t_intfpmp& a, const t_intfpmp& b) {
  // the bounds (1 lower, 2 upper) of a and b whose products give lo and hi
  static const int pick[3][3][4] = {
      // b: negative,  straddling,  positive          (a_lo, b_lo, a_hi, b_hi)
      {{2, 2, 1, 1}, {1, 2, 1, 1}, {1, 2, 2, 1}},  // a negative
      {{2, 1, 1, 1}, {0, 0, 0, 0}, {1, 2, 2, 2}},  // a straddling
      {{2, 1, 1, 2}, {2, 1, 2, 2}, {1, 1, 2, 2}},  // a positive
  };
  const t_side sa = side(a), sb = side(b);
  t_work w(r);
  if (sa == straddling && sb == straddling) {
    // min(a1 b2, a2 b1) and max(a1 b1, a2 b2); a tie takes the second
    t_scratch sp(mpfr_get_prec(a.inf)), sq(mpfr_get_prec(a.sup));
    __mpfr_struct *p = sp.v, *q = sq.v;
    mpfr_mul(p, a.inf, b.sup, MPFR_RNDD);
    mpfr_mul(q, a.sup, b.inf, MPFR_RNDD);
    mpfr_set(w.v.inf, mpfr_less_p(p, q) ? p : q, MPFR_RNDD);
    mpfr_mul(p, a.inf, b.inf, MPFR_RNDU);
    mpfr_mul(q, a.sup, b.sup, MPFR_RNDU);
    mpfr_set(w.v.sup, mpfr_greater_p(p, q) ? p : q, MPFR_RNDU);
    return;
  }
  const int* k = pick[sa][sb];
  mpfr_mul(w.v.inf, bound(a, k[0]), bound(b, k[1]), MPFR_RNDD);
  mpfr_mul(w.v.sup, bound(a, k[2]), bound(b, k[3]), MPFR_RNDU);
}

void div(t_intfpmp& r, const t_intfpmp& a, const t_intfpmp& b) {
  const bool pos = sg(b.inf) > 0, negd = !pos && sg(b.sup) < 0;
  t_work w(r);
  if (!pos && !negd) {
    mpfr_set_nan(w.v.inf);
    mpfr_set_nan(w.v.sup);
    return;
  }
  // (a_lo, b_lo, a_hi, b_hi) by the side of a, for a negative and a positive divisor
  static const int pick[3][2][4] = {
      {{2, 1, 1, 2}, {1, 1, 2, 2}},  // a negative
      {{2, 2, 1, 2}, {1, 1, 2, 1}},  // a straddling
      {{2, 2, 1, 1}, {1, 2, 2, 1}},  // a positive
  };
  const int* k = pick[side(a)][pos ? 1 : 0];
  mpfr_div(w.v.inf, bound(a, k[0]), bound(b, k[1]), MPFR_RNDD);
  mpfr_div(w.v.sup, bound(a, k[2]), bound(b, k[3]), MPFR_RNDU);
}

void div(t_intfpmp& r, const t_intfpmp& a, int k) {
  t_work w(r);
  if (k == 0) {
    mpfr_set_nan(w.v.inf);
    mpfr_set_nan(w.v.sup);
  } else if (k > 0) {
    mpfr_div_si(w.v.inf, a.inf, k, MPFR_RNDD);
    mpfr_div_si(w.v.sup, a.sup, k, MPFR_RNDU);
  } else {
    mpfr_div_si(w.v.inf, a.sup, k, MPFR_RNDD);
    mpfr_div_si(w.v.sup, a.inf, k, MPFR_RNDU);
  }
}

void neg(t_intfpmp& r, const t_intfpmp& a) {
  t_work w(r);
  mpfr_neg(w.v.inf, a.sup, MPFR_RNDD);
  mpfr_neg(w.v.sup, a.inf, MPFR_RNDU);
}

void zlk_abs(t_intfpmp& r, const t_intfpmp& a) {
  switch (side(a)) {
    case positive: {
      t_work w(r);
      mpfr_set(w.v.inf, a.inf, MPFR_RNDD);
      mpfr_set(w.v.sup, a.sup, MPFR_RNDU);
      return;
    }
    case negative: neg(r, a); return;
    case straddling: {
      t_work w(r);
      t_scratch sx(mpfr_get_prec(r.sup)), sy(mpfr_get_prec(r.sup));
      __mpfr_struct *x = sx.v, *y = sy.v;
      mpfr_abs(x, a.inf, MPFR_RNDU);
      mpfr_abs(y, a.sup, MPFR_RNDU);
      mpfr_set(w.v.sup, mpfr_greater_p(x, y) ? x : y, MPFR_RNDU);
      mpfr_set_zero(w.v.inf, 1);
      return;
    }
  }
}

int sign(const t_intfpmp& x) {
  if (mpfr_cmp(x.inf, x.sup) == 0 && sg(x.inf) == 0) return 0;
  if (sg(x.sup) <= 0) return -1;
  if (sg(x.inf) >= 0) return 1;
  return INT32_MAX;
}
