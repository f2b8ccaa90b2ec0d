// Polynomials modulo p^l: ring arithmetic, plain and packed products,
// classical and Newton division, the extended Euclidean algorithm, and the
// packed form's products and slot reductions.
#include "algebra/factor/upoldmodpl.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "polynomials/polr_numtheory.h"
#include "runtime/containers/containers.h"

namespace {
// the integer polynomial's coefficient cell of degree i
inline __mpz_struct* cell(t_upoldintmp& a, int i) { return a.get_coef_ref(i); }
}  // namespace

// ---- construction and access ----
t_upoldmodpl t_upoldmodpl::create0(int v) const { return create0(t_intmp2(v)); }
t_upoldmodpl t_upoldmodpl::create0(const t_intmp2& v) const {
  t_upoldintmp c(0);
  c.set_coef(0, v);
  c.adopt_variable(m_c);
  return t_upoldmodpl(m_p, m_l, std::move(c), false);
}
// get_coef does no range test of its own, so this is the form for a degree that may lie outside
// the stored ones: it answers zero there, and for the zero polynomial.
t_intmodpl t_upoldmodpl::get_coef_check(int i) const {
  if (zero_p() || i < m_c.getdegreemin() || i > m_c.getdegree()) return t_intmodpl(m_p, m_l, t_intmp2());
  return get_coef(i);
}
void t_upoldmodpl::mod_pl() {
  if (zero_p()) return;
  const t_intmp2 pl = compute_pl();
  polrimm_modulo_coefnum(m_c.get(), pl.get_value());
}
// The stored range is first widened to reach d, then cut at d. The top stored coefficient may
// therefore be zero afterwards: nothing is trimmed here, because reverse() takes the stored degree
// as its pivot.
void t_upoldmodpl::set_degreemax(int d) {
  if (zero_p()) {
    m_c.get().init_set0(t_upoldintmp::anonymous_variable(), d, d);
    return;
  }
  const int lo = std::min(m_c.getdegreemin(), d);
  m_c.widen(lo, std::max(d, m_c.getdegree()));
  if (m_c.getdegree() > d) m_c.get().reducesize(lo, d);
}
t_upoldmodpl t_upoldmodpl::reverse() const {
  t_upoldmodpl r(*this);
  if (r.zero_p()) return r;
  const int h = r.getdegree();
  // Widening to degree 0 gives the low zeros a cell to swap with: x^2 + 3x is held as 0, 3, 1 and
  // becomes 1, 3, 0, that is 3x + 1 once trimmed.
  r.m_c.widen(0, h);
  for (int k = 0, j = h; k < j; ++k, --j) mpz_swap(cell(r.m_c, k), cell(r.m_c, j));
  r.remove0();
  return r;
}
bool t_upoldmodpl::is_monic() const { return !zero_p() && mpz_cmp_ui(m_c.get_leadingcoef(), 1) == 0; }
void t_upoldmodpl::set_monic() {
  if (!zero_p()) *this /= get_leadingcoef();
}
// v must be a unit modulo p^l, so not divisible by p. One inversion serves all the coefficients,
// and the products are centred together at the end.
t_upoldmodpl& t_upoldmodpl::operator/=(const t_intmodpl& v) {
  const t_intmp2 pl = compute_pl();
  m_c *= invert(v.get_data(), pl);
  mod_pl();
  return *this;
}
t_intmp2 t_upoldmodpl::eval1() const {
  t_intmp2 s = m_c.eval1();
  modplmodpl(s, compute_pl());
  return s;
}
void t_upoldmodpl::debug() const {
  std::printf("Polynome F_%hu^%lu : ", m_p, (unsigned long)m_l);
  m_c.debug();
}
// The coefficients are only known modulo p, whatever l is: the result agrees with f modulo p, and
// the lifting has to supply the higher digits.
t_upoldmodpl t_upoldmodpl::coef_Zp_to_Zpl(uint32_t l, const t_upolymodp16& f) {
  return t_upoldmodpl(f.getmodp().getN(), l, t_upoldintmp::coef_Zp_to_Z(f), false);
}

// ---- products ----
t_upoldmodpl operator*(const t_upoldmodpl& a, const t_upoldmodpl& b) {
  // The result takes p and l from a. Those of b are not compared, so both operands must share the
  // same modulus.
  if (a.zero_p() || b.zero_p()) return t_upoldmodpl(a.m_p, a.m_l);
  if (a.getdegree() + b.getdegree() < upoldmodpl_fast_degree) return t_upoldmodpl(a.m_p, a.m_l, a.m_c * b.m_c, false);
  t_upoldmodpl_optimized pa(a.m_p, a.m_l, a.m_c), pb(a.m_p, a.m_l, b.m_c);
  t_upoldintmp c = (pa * pb).to_upoldintmp();
  c.adopt_variable(a.m_c);
  return t_upoldmodpl(a.m_p, a.m_l, std::move(c), true);
}

t_upoldmodpl t_upoldmodpl::truncatedmul(const t_upoldmodpl& b, int n) const {
  return n < upoldmodpl_fast_degree ? truncatedmul_naive(b, n) : truncatedmul_optimized(b, n);
}
t_upoldmodpl t_upoldmodpl::truncatedmul_naive(const t_upoldmodpl& b, int n) const {
  if (zero_p() || b.zero_p() || n <= 0) return t_upoldmodpl(m_p, m_l);
  const int da = getdegree(), db = b.getdegree();
  // No term above degree n - 1 is stored or computed: the inner loop stops at j = n - 1 - i. The
  // sums grow unreduced and are centred once, by the constructor at the end.
  const int hi = std::min(n - 1, da + db);
  t_upoldintmp r(hi);
  r.adopt_variable(m_c);
  const int la = m_c.getdegreemin(), lb = b.m_c.getdegreemin();
  for (int i = la; i <= std::min(n - 1, da); ++i)
    for (int j = lb; j <= std::min(n - 1 - i, db); ++j) mpz_addmul(cell(r, i + j), m_c.get_coef(i), b.m_c.get_coef(j));
  return t_upoldmodpl(m_p, m_l, std::move(r), false);
}
t_upoldmodpl t_upoldmodpl::truncatedmul_optimized(const t_upoldmodpl& b, int n) const {
  if (zero_p() || b.zero_p() || n <= 0) return t_upoldmodpl(m_p, m_l);
  t_upoldmodpl_optimized pa(m_p, m_l, m_c), pb(m_p, m_l, b.m_c);
  t_upoldintmp c = pa.truncatedmul(pb, n).to_upoldintmp();
  c.adopt_variable(m_c);
  return t_upoldmodpl(m_p, m_l, std::move(c), true);
}

// ---- Newton inversion and division ----
t_upoldmodpl t_upoldmodpl::inverse_newton(int n) const {
  // Newton's iteration: if g f = 1 + e, then (2g - g^2 f) f = 1 - e^2, so the number of correct
  // terms doubles each round. The start g = 1 is right modulo x only because f's constant
  // coefficient is 1.
  t_upoldmodpl g = create0(1);
  int k = 1;
  while ((1LL << k) < n) ++k;
  // For n = 5, k is 3 and the rounds work modulo x^2, x^4 and x^8; the surplus terms are cut after
  // the loop. At least one round runs, even for n = 1.
  for (int j = 1; j <= k; ++j) {
    const int m = 1 << j;
    g = (g + g) - (g * g).truncatedmul(*this, m);
    if (g.getdegree() > m - 1) g.set_degreemax(m - 1);
  }
  if (g.getdegree() > n - 1) g.set_degreemax(n - 1);
  return g;
}

void t_upoldmodpl::diveuclid_q_newton(const t_upoldmodpl& b, t_upoldmodpl& q) const {
  if (getdegree() < b.getdegree()) {
    q = t_upoldmodpl(m_p, m_l);
    return;
  }
  // Dividing both operands by b's leading coefficient leaves the quotient unchanged and makes the
  // reversed divisor start with 1, as inverse_newton requires. The recursion goes one level deep,
  // since b2 is monic.
  if (!b.is_monic()) {
    const t_intmodpl c = b.get_leadingcoef();
    t_upoldmodpl a2(*this), b2(b);
    a2 /= c;
    b2.set_monic();
    a2.diveuclid_q_newton(b2, q);
    return;
  }
  // m is the quotient's degree. Reversing a = b q + r moves r to the degrees above m, so the
  // reversed quotient is reverse(a) / reverse(b) modulo x^(m + 1), and only m + 1 terms of each
  // are needed.
  const int m = getdegree() - b.getdegree();
  const t_upoldmodpl v = b.reverse().inverse_newton(m + 1);
  t_upoldmodpl u = reverse();
  if (u.getdegree() > m) u.set_degreemax(m);
  t_upoldmodpl w = u.truncatedmul(v, m + 1);
  // Pins the stored degree to m before reversing, since w loses its top zeros when q has low ones.
  // For x^2 divided by x, m = 1 and w = 1: held as 1, 0 it reverses to x, without this line to 1.
  w.set_degreemax(m);
  q = w.reverse();
}
void t_upoldmodpl::diveuclid_newton(const t_upoldmodpl& b, t_upoldmodpl& q, t_upoldmodpl& r) const {
  if (getdegree() < b.getdegree()) {
    r = *this;
    q = t_upoldmodpl(m_p, m_l);
    return;
  }
  // q is written before *this and b are read again for the remainder, so q must be a different
  // object from both.
  diveuclid_q_newton(b, q);
  r = *this - q * b;
}

void t_upoldmodpl::div_euclid(const t_upoldmodpl& a, const t_upoldmodpl& b, t_upoldmodpl& q, t_upoldmodpl& r) {
  if (a.zero_p() || a.getdegree() < b.getdegree()) {
    r = a;
    q = a.create0(0);
    return;
  }
  // Both degrees must reach the threshold: degree 100 by degree 5 still takes the classical loop.
  if (a.getdegree() >= upoldmodpl_fast_degree && b.getdegree() >= upoldmodpl_fast_degree)
    a.diveuclid_newton(b, q, r);
  else
    div_euclid_classical(a, b, q, r);
}

void t_upoldmodpl::div_euclid_classical(const t_upoldmodpl& a, const t_upoldmodpl& b, t_upoldmodpl& q,
                                        t_upoldmodpl& r) {
  const int da = a.getdegree(), db = b.getdegree();
  const t_intmp2 pl = a.compute_pl();
  t_upoldintmp bb(b.m_c), rr(a.m_c);
  bb.widen(0, db);
  rr.widen(0, da);
  const __mpz_struct* c = bb.get_coef(db);
  const bool one = mpz_cmp_ui(c, 1) == 0;
  const t_intmp2 ci = one ? t_intmp2(1) : invert(t_intmp2(c), pl);
  t_upoldintmp qq(std::max(0, da - db));
  qq.adopt_variable(a.m_c);
  t_intmp2 qk;
  // Only the coefficient about to be eliminated is reduced. The lower ones collect unreduced
  // differences, which saves a division per term, and are centred when r is built. With a
  // non-monic b, position k keeps a multiple of p^l, which vanishes there too.
  for (int k = da; k >= db; --k) {
    __mpz_struct* rk = cell(rr, k);
    if (!mpz_sgn(rk)) continue;
    modplmodpl(rk, pl.get_value());
    if (one) {
      mpz_set(qk.get_ref(), rk);
    } else {
      mpz_mul(qk.get_ref(), rk, ci.get_value());
      modplmodpl(qk, pl);
    }
    mpz_set(cell(qq, k - db), qk.get_value());
    if (!qk.zero_p())
      for (int i = 0; i <= db; ++i) mpz_submul(cell(rr, k - db + i), qk.get_value(), bb.get_coef(i));
  }
  r = t_upoldmodpl(a.m_p, a.m_l, std::move(rr), false);
  qq.remove0();
  q = t_upoldmodpl(a.m_p, a.m_l, std::move(qq), true);
}

void t_upoldmodpl::gcdext(const t_upoldmodpl& a, const t_upoldmodpl& b, t_upoldmodpl& g, t_upoldmodpl& s,
                          t_upoldmodpl& t) {
  const t_intmp2 pl = a.compute_pl();
  g.set_pl(a.m_p, a.m_l);
  s.set_pl(a.m_p, a.m_l);
  t.set_pl(a.m_p, a.m_l);
  // the degree index of a remainder: its highest non-zero coefficient
  auto top = [](const t_upoldintmp& x, int d) {
    while (d >= 0 && !mpz_sgn(x.get_coef(d))) --d;
    return d;
  };
  // The loop keeps s0 a + t0 b = r0 and s1 a + t1 b = r1 modulo p^l. The remainders are stored
  // from degree 0 with zeros left on top, so d0 and d1 carry their true degrees, -1 meaning zero.
  t_upoldintmp r0(a.m_c), r1(b.m_c);
  int d0 = a.zero_p() ? -1 : a.getdegree(), d1 = b.zero_p() ? -1 : b.getdegree();
  r0.widen(0, std::max(d0, 0));
  r1.widen(0, std::max(d1, 0));
  d0 = top(r0, d0);
  d1 = top(r1, d1);
  t_upoldmodpl s0 = a.create0(1), s1 = a.create0(0), t0 = a.create0(0), t1 = a.create0(1);
  t_intmp2 qk, w;
  while (d1 >= 0) {
    // The leading coefficient of every remainder must be a unit modulo p^l. For l = 1 any non-zero
    // one is; for larger l this depends on the inputs.
    const t_intmp2 ci = invert(r1.get_coef2(d1), pl);
    t_upoldintmp q(std::max(0, d0 - d1));
    q.adopt_variable(a.m_c);
    for (int k = d0; k >= d1; --k) {
      qk = modplmul(r0.get_coef2(k), ci, pl);
      mpz_set(cell(q, k - d1), qk.get_value());
      if (qk.zero_p()) continue;
      for (int i = 0; i <= d1; ++i) {
        w = modplmul(qk, r1.get_coef2(i), pl);
        mpz_sub(cell(r0, k - d1 + i), r0.get_coef(k - d1 + i), w.get_value());
        modplmodpl(cell(r0, k - d1 + i), pl.get_value());
      }
    }
    // When d0 < d1 the division loop did not run, q is zero and the round merely exchanges the
    // operands; otherwise the remainder's degree is at most d1 - 1.
    d0 = std::min(d0, d1 - 1);
    r0.swap(r1);
    std::swap(d0, d1);
    d1 = top(r1, d1);
    q.remove0();
    const t_upoldmodpl qm(a.m_p, a.m_l, std::move(q), true);
    s0 = s0 - qm * s1;
    s0.swap(s1);
    t0 = t0 - qm * t1;
    t0.swap(t1);
  }
  g = t_upoldmodpl(a.m_p, a.m_l, std::move(r0), false);
  s = std::move(s0);
  t = std::move(t0);
  // Dividing all three by the same unit preserves s a + t b = g. If both inputs are zero, g stays
  // zero and nothing is divided.
  if (!g.zero_p() && g.getdegree() >= 0) {
    const t_intmodpl lc = g.get_leadingcoef();
    g /= lc;
    s /= lc;
    t /= lc;
  }
}

// ---- the packed form ----
t_upoldmodpl_optimized::t_upoldmodpl_optimized(uint16_t p_, uint32_t l_, const t_upoldintmp& a)
    : p(p_), l(l_), limb_count(0), degree(0) {
  mpz_ui_pow_ui(pl.get_ref(), p, l);
  pl_limbs = (uint32_t)mpz_size(pl.get_value());
  t_intmp2 sq = sqr(pl);
  // For p^l = 9, both 9 and 81 fit one limb, so pl_limbs is 1, slot_limbs is 2 and the
  // coefficients start at limbs 0, 2, 4 and so on.
  slot_limbs = (uint32_t)mpz_size(sq.get_value()) + 1;
  from_upoldintmp_signedmodpl(a);
}
t_upoldmodpl_optimized::t_upoldmodpl_optimized(const t_upoldmodpl_optimized& o, int d)
    : pl(o.pl), p(o.p), l(o.l), slot_limbs(o.slot_limbs), pl_limbs(o.pl_limbs), limb_count(0), degree(0) {
  zeroed(d);
}
t_upoldmodpl_optimized::t_upoldmodpl_optimized(const t_upoldmodpl_optimized& o)
    : pl(o.pl), p(o.p), l(o.l), slot_limbs(o.slot_limbs), pl_limbs(o.pl_limbs), limb_count(0), degree(o.degree) {
  if (!o.limb_count) return;
  // Has to precede get_limb_ptr, which sizes the buffer from limb_count.
  limb_count = o.limb_count;
  std::memcpy(get_limb_ptr(), o.cget_limb_ptr(), limb_count * sizeof(mp_limb_t));
}
void t_upoldmodpl_optimized::zeroed(int d) {
  degree = d;
  limb_count = ((uint64_t)d + 1) * slot_limbs;
  std::memset(get_limb_ptr(), 0, limb_count * sizeof(mp_limb_t));
}
void t_upoldmodpl_optimized::from_upoldintmp_signedmodpl(const t_upoldintmp& a) {
  if (a.zero_p()) {
    degree = 0;
    limb_count = 0;
    return;
  }
  zeroed(a.getdegree());
  mp_limb_t* base = get_limb_ptr();
  t_intmp2 c;
  for (int i = std::max(a.getdegreemin(), 0); i <= degree; ++i) {
    const __mpz_struct* x = a.get_coef(i);
    if (!mpz_sgn(x)) continue;
    // A slot has no sign, so a negative coefficient is stored as its residue: modulo 9, -2 becomes
    // 7. The copy writes only the significant limbs and relies on zeroed() for the rest.
    if (mpz_sgn(x) < 0 || mpz_cmpabs(x, pl.get_value()) >= 0) {
      mpz_mod(c.get_ref(), x, pl.get_value());
      x = c.get_value();
    }
    std::memcpy(base + (uint64_t)i * slot_limbs, mpz_limbs_read(x), mpz_size(x) * sizeof(mp_limb_t));
  }
}
t_upoldintmp t_upoldmodpl_optimized::to_upoldintmp() const {
  if (limb_count == 0) return t_upoldintmp();
  t_upoldintmp r(degree);
  t_intmp2 half;
  mpz_tdiv_q_2exp(half.get_ref(), pl.get_value(), 1);
  for (int i = 0; i <= degree; ++i) {
    const mp_limb_t* s = cget_limb_ptr(i);
    // Only the low pl_limbs limbs are read, so the slots up to degree must already be reduced.
    mp_size_t n = (mp_size_t)pl_limbs;
    while (n > 0 && s[n - 1] == 0) --n;
    if (!n) continue;
    __mpz_struct* x = r.get_coef_ref(i);
    std::memcpy(mpz_limbs_write(x, n), s, (size_t)n * sizeof(mp_limb_t));
    mpz_limbs_finish(x, n);
    // Back to centred form: for p^l = 9, half is 4, so 7 becomes -2 while 4 stays.
    if (mpz_cmp(x, half.get_value()) > 0) mpz_sub(x, x, pl.get_value());
  }
  r.remove0();
  return r;
}
void t_upoldmodpl_optimized::mod_pl_upto(int n) {
  if (limb_count == 0) return;
  n = std::min(n, degree);
  mp_limb_t* base = get_limb_ptr();
  const mp_limb_t* m = mpz_limbs_read(pl.get_value());
  // mpn_divrem_1 writes slot_limbs quotient limbs and mpn_tdiv_qr slot_limbs - pl_limbs + 1, so q
  // is long enough for either. The quotients are discarded.
  t_stackvector<mp_limb_t, 100> q(slot_limbs), rem(pl_limbs);
  if (pl_limbs == 1 && m[0] < (1ull << 32)) {
    for (int i = 0; i <= n; ++i) {
      mp_limb_t* s = base + (uint64_t)i * slot_limbs;
      const mp_limb_t r = mpn_divrem_1(&q[0], 0, s, (mp_size_t)slot_limbs, m[0]);
      std::memset(s, 0, slot_limbs * sizeof(mp_limb_t));
      s[0] = r;
    }
    return;
  }
  for (int i = 0; i <= n; ++i) {
    mp_limb_t* s = base + (uint64_t)i * slot_limbs;
    mpn_tdiv_qr(&q[0], &rem[0], 0, s, (mp_size_t)slot_limbs, m, (mp_size_t)pl_limbs);
    std::memset(s, 0, slot_limbs * sizeof(mp_limb_t));
    std::memcpy(s, &rem[0], pl_limbs * sizeof(mp_limb_t));
  }
}

// Multiplies the first na and nb limbs as two large integers; each result slot then holds an
// unreduced sum of products. mpn_mul wants the longer operand first and neither empty. It may
// write fewer limbs than r has, and the rest must be zero, which r's constructor ensures.
t_upoldmodpl_optimized product(const t_upoldmodpl_optimized& a, const t_upoldmodpl_optimized& b, uint64_t na,
                               uint64_t nb) {
  t_upoldmodpl_optimized r(a, a.degree + b.degree);
  const t_upoldmodpl_optimized& x = na >= nb ? a : b;
  const t_upoldmodpl_optimized& y = na >= nb ? b : a;
  mpn_mul(r.get_limb_ptr(), x.cget_limb_ptr(), (mp_size_t)std::max(na, nb), y.cget_limb_ptr(),
          (mp_size_t)std::min(na, nb));
  return r;
}
t_upoldmodpl_optimized operator*(const t_upoldmodpl_optimized& a, const t_upoldmodpl_optimized& b) {
  // Zero has to leave early: with limb_count 0, get_limb_size_normalized would wrap around.
  if (a.zero_p()) return t_upoldmodpl_optimized(a);
  if (b.zero_p()) return t_upoldmodpl_optimized(b);
  t_upoldmodpl_optimized r = product(a, b, a.get_limb_size_normalized(), b.get_limb_size_normalized());
  r.mod_pl();
  return r;
}
t_upoldmodpl_optimized t_upoldmodpl_optimized::truncatedmul(const t_upoldmodpl_optimized& b, int n) const {
  if (zero_p()) return t_upoldmodpl_optimized(*this);
  if (b.zero_p()) return t_upoldmodpl_optimized(b);
  const int keep = std::min(degree + b.degree, n - 1);
  // Slots of degree n and above only feed degrees that are dropped, so each operand is cut to its
  // first n slots. n must be at least 1, or mpn_mul would get an empty operand.
  const uint64_t cap = (uint64_t)slot_limbs * (uint64_t)n;
  t_upoldmodpl_optimized r =
      product(*this, b, std::min(get_limb_size_normalized(), cap), std::min(b.get_limb_size_normalized(), cap));
  r.mod_pl_upto(keep);
  // Only degree shrinks, limb_count still spans the full product. to_upoldintmp stops at degree
  // and so does not reach the unreduced slots above keep.
  r.degree = keep;
  return r;
}
