// Interval pairs of coefficients: products by the signs of the bounds, even
// powers through the square of the absolute value.
#include "algebra/syspoly/intcoef2.h"
#include "coef/bool_struct.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "runtime/errors/errors.h"

namespace {
// Interval arithmetic on a pair of coefficient cells that the object owns. The products, the
// negation and the square hand fresh cells to moveinfsup, which zeroes its sources so that a cell
// keeps one owner. The product chooses its bounds by the signs of both operands; iabs feeds square
// and square feeds pow, so an even power never reaches below 0. Bounds must arrive in order, since
// nothing here sorts them.
coef mul(t_cctx* ctx, const coef& a, const coef& b) { return zlk_mulcoef(ctx, a, 1, b, 1); }
bool nonneg(const coef& c) { return sup_egal_coef(c, coef_zero()) != 0; }
bool nonpos(const coef& c) { return inf_egal_coef(c, coef_zero()) != 0; }
}  // namespace

t_intcoef2::t_intcoef2(t_cctx* ctx) : m_inf(coef_zero()), m_sup(coef_zero()), m_cctx(ctx) {}
t_intcoef2::t_intcoef2(t_cctx* ctx, const coef& lo, const coef& hi)
    : m_inf(copycoef(lo)), m_sup(copycoef(hi)), m_cctx(ctx) {}
t_intcoef2::t_intcoef2(const t_intcoef2& o)
    : m_inf(copycoef(o.m_inf)), m_sup(copycoef(o.m_sup)), m_cctx(o.m_cctx) {}

void t_intcoef2::clear() {
  annulcoef(&m_inf);
  annulcoef(&m_sup);
  // Back to zero after the release, so the destructor or a second clear does not release the old
  // cells again.
  m_inf = coef_zero();
  m_sup = coef_zero();
}

void t_intcoef2::move(t_intcoef2& o) {
  // Without this test, clear would release the very cells about to be taken.
  if (&o == this) return;
  clear();
  m_inf = o.m_inf;
  m_sup = o.m_sup;
  o.m_inf = coef_zero();
  o.m_sup = coef_zero();
}
t_intcoef2& t_intcoef2::operator=(t_intcoef2&& o) {
  if (&o != this) {
    move(o);
    m_cctx = o.m_cctx;
  }
  return *this;
}
t_intcoef2& t_intcoef2::operator=(const t_intcoef2& o) {
  if (&o != this) {
    coef lo = copycoef(o.m_inf), hi = copycoef(o.m_sup);
    moveinfsup(lo, hi);
    m_cctx = o.m_cctx;
  }
  return *this;
}

void t_intcoef2::setinf(const coef& c) {
  // The copy comes before the release because c may refer to m_inf itself, as the result of getinf
  // does.
  coef n = copycoef(c);
  annulcoef(&m_inf);
  m_inf = n;
}
void t_intcoef2::setsup(const coef& c) {
  coef n = copycoef(c);
  annulcoef(&m_sup);
  m_sup = n;
}
void t_intcoef2::moveinfsup(coef& lo, coef& hi) {
  clear();
  m_inf = lo;
  m_sup = hi;
  lo = coef_zero();
  hi = coef_zero();
}
// Named parameters are lvalues, so this reaches the overload above and does not call itself.
void t_intcoef2::moveinfsup(coef&& lo, coef&& hi) { moveinfsup(lo, hi); }

void t_intcoef2::swap(t_intcoef2& o) {
  std::swap(m_inf, o.m_inf);
  std::swap(m_sup, o.m_sup);
  std::swap(m_cctx, o.m_cctx);
}

bool t_intcoef2::contain0() const { return nonpos(m_inf) && nonneg(m_sup); }
bool t_intcoef2::cmple0() const { return nonpos(m_sup); }
bool t_intcoef2::iswidth0() const { return egal_t_coef(m_inf, m_sup) != 0; }
bool t_intcoef2::zlk_iszero() const {
  return egal_t_coef(m_inf, coef_zero()) != 0 && egal_t_coef(m_sup, coef_zero()) != 0;
}

t_intcoef2& t_intcoef2::operator+=(const t_intcoef2& o) {
  m_inf = zlk_addcoef(m_cctx, m_inf, 0, o.m_inf, 1);
  m_sup = zlk_addcoef(m_cctx, m_sup, 0, o.m_sup, 1);
  return *this;
}
t_intcoef2 operator+(t_intcoef2&& a, t_intcoef2&& b) {
  t_intcoef2 r(a.m_cctx);
  r.m_inf = zlk_addcoef(a.m_cctx, a.m_inf, 0, b.m_inf, 0);
  r.m_sup = zlk_addcoef(a.m_cctx, a.m_sup, 0, b.m_sup, 0);
  // The additions used up these four cells (flag 0); zeroing them keeps the operands' destructors
  // from releasing them again.
  a.m_inf = a.m_sup = b.m_inf = b.m_sup = coef_zero();
  return r;
}
t_intcoef2 t_intcoef2::operator-() const {
  const coef& m1 = coef_cctx_getneg1(m_cctx);
  t_intcoef2 r(m_cctx);
  // Negation reverses the order: [2, 5] becomes [-5, -2].
  r.moveinfsup(mul(m_cctx, m1, m_sup), mul(m_cctx, m1, m_inf));
  return r;
}
t_intcoef2& t_intcoef2::operator-=(const t_intcoef2& o) { return *this += -o; }
t_intcoef2 t_intcoef2::operator-(const t_intcoef2& o) const {
  t_intcoef2 r(*this);
  r -= o;
  return r;
}

t_intcoef2 t_intcoef2::operator*(const t_intcoef2& b) const {
  t_cctx* c = m_cctx;
  const coef &alo = m_inf, &ahi = m_sup, &blo = b.m_inf, &bhi = b.m_sup;
  // 1 when no value is negative, -1 when none is positive, 0 when zero lies strictly inside. [0,
  // 0] counts as 1 because the lower bound is tested first.
  auto sign = [](const t_intcoef2& x) { return nonneg(x.m_inf) ? 1 : nonpos(x.m_sup) ? -1 : 0; };
  const int sb = sign(b), sa = sign(*this);
  t_intcoef2 r(c);
  if (sa == 1 && sb == 1) r.moveinfsup(mul(c, alo, blo), mul(c, ahi, bhi));
  else if (sa == 1 && sb == -1) r.moveinfsup(mul(c, ahi, blo), mul(c, alo, bhi));
  else if (sa == -1 && sb == 1) r.moveinfsup(mul(c, alo, bhi), mul(c, ahi, blo));
  else if (sa == -1 && sb == -1) r.moveinfsup(mul(c, ahi, bhi), mul(c, alo, blo));
  else if (sa == 1) r.moveinfsup(mul(c, ahi, blo), mul(c, ahi, bhi));
  else if (sa == -1) r.moveinfsup(mul(c, alo, bhi), mul(c, alo, blo));
  else if (sb == 1) r.moveinfsup(mul(c, alo, bhi), mul(c, ahi, bhi));
  else if (sb == -1) r.moveinfsup(mul(c, ahi, blo), mul(c, alo, blo));
  else {
    // With zero inside both, either cross product can be the lowest and either like-signed one the
    // highest. [-2, 3] * [-1, 4] gives l1 = -3, l2 = -8, u1 = 2, u2 = 12, hence [-8, 12]; the two
    // losers are released.
    coef l1 = mul(c, blo, ahi), l2 = mul(c, bhi, alo), u1 = mul(c, blo, alo), u2 = mul(c, bhi, ahi);
    const bool first_lo = inf_coef(l1, l2) != 0, first_hi = sup_coef(u1, u2) != 0;
    coef lo = first_lo ? l1 : l2, hi = first_hi ? u1 : u2;
    annulcoef(first_lo ? &l2 : &l1);
    annulcoef(first_hi ? &u2 : &u1);
    r.moveinfsup(lo, hi);
  }
  return r;
}
t_intcoef2 t_intcoef2::operator*(const coef& k) const {
  t_intcoef2 r(m_cctx);
  // A factor of zero or more keeps the order of the bounds, a negative one swaps them: -2 * [1, 3]
  // is [-6, -2].
  if (inf_coef(k, coef_zero()) == 0) r.moveinfsup(mul(m_cctx, k, m_inf), mul(m_cctx, k, m_sup));
  else r.moveinfsup(mul(m_cctx, k, m_sup), mul(m_cctx, k, m_inf));
  return r;
}
t_intcoef2& t_intcoef2::operator*=(const t_intcoef2& b) {
  // The product is complete before move clears this interval, so b may be the same object.
  t_intcoef2 p = *this * b;
  move(p);
  return *this;
}

t_intcoef2 t_intcoef2::iabs() const {
  if (sup_coef(m_inf, coef_zero())) return *this;
  if (inf_coef(m_sup, coef_zero())) return -*this;
  // Zero belongs to the interval from here on, perhaps as an end, so the result starts at 0 and
  // stops at the larger of -m_inf and m_sup: [-5, 2] gives [0, 5].
  coef m = mul(m_cctx, coef_cctx_getneg1(m_cctx), m_inf);
  if (inf_coef(m, m_sup)) {
    annulcoef(&m);
    m = copycoef(m_sup);
  }
  t_intcoef2 r(m_cctx);
  r.moveinfsup(coef_zero(), std::move(m));
  return r;
}
t_intcoef2 t_intcoef2::square() const {
  // [-2, 3] squares to [0, 9] this way, while operator* of the interval with itself would give
  // [-6, 9].
  const t_intcoef2 a = iabs();
  t_intcoef2 r(m_cctx);
  r.moveinfsup(mul(m_cctx, a.m_inf, a.m_inf), mul(m_cctx, a.m_sup, a.m_sup));
  return r;
}
t_intcoef2 t_intcoef2::pow(int k) const {
  if (k < 0) zlk_iceerror(1000, "pow<t_intcoef>", "");
  const int e = k;
  if (e == 0) {
    const coef& one = coef_cctx_get1(m_cctx);
    return t_intcoef2(m_cctx, one, one);
  }
  if (e == 1) return *this;
  const t_intcoef2 s = square();
  t_intcoef2 r = (e % 2 == 0) ? s : s * *this;
  // r starts at exponent 2 or 3 and gains 2 per turn: e = 5 starts from the cube and takes one
  // turn, e = 6 takes two.
  for (int i = 3; i < e; i += 2) r *= s;
  return r;
}

coef t_intcoef2::width(t_cctx* ctx) const {
  coef d = mul(ctx, coef_cctx_getneg1(ctx), m_inf);
  // The addition consumes d (flag 0) but must leave m_sup (flag 1), which the interval still owns.
  return zlk_addcoef(ctx, m_sup, 1, d, 0);
}
