// An interval as a pair of coefficients of any numeric kind bound to a
// computation context, with the operations the box tests of the resultant
// solvers need. The bounds are combined with the ordinary coefficient
// operations, exact on rationals, and never widened: the enclosure holds
// when the bounds are exact numbers. Callers build ordered intervals.
#pragma once
#include "runtime/coef.h"

class t_cctx;

class t_intcoef2 {
 public:
  explicit t_intcoef2(t_cctx* ctx);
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
