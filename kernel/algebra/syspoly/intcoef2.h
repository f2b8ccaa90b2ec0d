// An interval as a pair of coefficients of any numeric kind bound to a
// computation context, with the operations the box tests of the resultant
// solvers need. The bounds are combined with the ordinary coefficient
// operations, exact on rationals, and never widened: the enclosure holds
// when the bounds are exact numbers. Callers build ordered intervals.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
class t_tableau;
template <class T>
class t_basicvector;

class t_intcoef2 {
 public:
  // A null context only in a placeholder (an array slot) assigned before use.
  explicit t_intcoef2(t_cctx* ctx = nullptr);
  t_intcoef2(t_cctx* ctx, const coef& lo, const coef& hi);
  t_intcoef2(const t_intcoef2& o);
  ~t_intcoef2() { clear(); }
  void clear();

  t_intcoef2& operator=(t_intcoef2&& o);
  t_intcoef2& operator=(const t_intcoef2& o);
  // Takes o's cells over, not its context.
  void move(t_intcoef2& o);

  void setinf(const coef& c);
  void setsup(const coef& c);
  // Takes both cells over.
  void moveinfsup(coef&& lo, coef&& hi);
  void moveinfsup(coef& lo, coef& hi);
  const coef& getinf() const { return m_inf; }
  const coef& getsup() const { return m_sup; }
  t_cctx* getcctx() const { return m_cctx; }
  void swap(t_intcoef2& o);

  bool contain0() const;
  bool cmple0() const;
  bool iswidth0() const;
  bool zlk_iszero() const;

  t_intcoef2& operator+=(const t_intcoef2& o);
  friend t_intcoef2 operator+(t_intcoef2&& a, t_intcoef2&& b);
  t_intcoef2 operator-() const;
  t_intcoef2& operator-=(const t_intcoef2& o);
  t_intcoef2 operator-(const t_intcoef2& o) const;
  t_intcoef2 operator*(const t_intcoef2& b) const;
  t_intcoef2 operator*(const coef& c) const;
  t_intcoef2& operator*=(const t_intcoef2& b);
  t_intcoef2 iabs() const;
  t_intcoef2 square() const;
  // k < 0 is an internal error: no caller asks for it.
  t_intcoef2 pow(int k) const;
  // hi - lo, in ctx.
  coef width(t_cctx* ctx) const;

 private:
  coef m_inf;
  coef m_sup;
  t_cctx* m_cctx;
};

// Interval values of a polynomial on a box. The polynomial is a coefficient
// array (one number per term) and an exponent array (per variable, a vector of
// that variable's power in every term), as coef_tabexp makes them. Powers must
// be whole, not negative and 32-bit; arrays of the wrong shape are run-time
// errors 408, 409 or 114 and give [0, 0].
// Two variables: the sum over the terms of (X^ex * Y^ey) * c, in X's context.
t_intcoef2 zlk_interval_coef_num(const t_intcoef2& X, const t_intcoef2& Y, const t_tableau* coefs,
                                 const t_tableau* exps);
// n variables, n the size of B: the sum over the terms of [c, c] * B_0^e0 * ...
t_intcoef2 zlk_interval_coef_num(const t_basicvector<t_intcoef2>& B, const t_tableau* coefs, const t_tableau* exps);
// Two variables, narrower: the hull of the values on Y cut into 20 equal
// slices (X cut instead when Y is a single point).
t_intcoef2 zlk_interval_coef_num2(const t_intcoef2& X, const t_intcoef2& Y, const t_tableau* coefs,
                                  const t_tableau* exps);
