// The Kronecker gcd of dense GMP-integer polynomials and its table entries.
#include "polynomials/polr_gcd.h"
#include <algorithm>
#include <cstring>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_divcst.h"
#include "polynomials/polr_division.h"
#include "polynomials/polr_numtheory.h"
#include "polynomials/polr_resultant.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

// A packed integer of n digits of w limbs; GMP counts limbs in an int.
mp_size_t packed_limbs(int64_t n, int64_t w) {
  if (w > 0 && n > 0 && n <= (int64_t)INT32_MAX / w) return (mp_size_t)(n * w);
  zlk_nomemory((size_t)INT32_MAX * sizeof(mp_limb_t), "kronecker_subs");
  return 0;
}
int64_t largest_size(const __mpz_struct (*c)[1], int64_t n) {
  int64_t m = 0;
  for (int64_t i = 0; i < n; ++i) m = std::max<int64_t>(m, (int64_t)mpz_size(c[i]));
  return m;
}

// P's cells seen from degree 0: the same array, never released through it.
t_polrdintmp view_from0(const t_polrdintmp& p) {
  t_polrdintmp v;
  v.setempty();
  v.setvar(p.getvar());
  v.setarray(const_cast<__mpz_struct(*)[1]>(p.getarray()));
  v.setdegreemin(0);
  v.setdegreemax(p.getdegreemax() - p.getdegreemin());
  return v;
}
void shift(t_polrdintmp& p, int k) {
  if (zlk_iszero(p)) return;
  p.setdegreemin(p.getdegreemin() + k);
  p.setdegreemax(p.getdegreemax() + k);
}
// The polynomials a step makes are held until it hands them on: what is made
// goes when memory is refused (error 436), and the outputs are left empty.
typedef t_polrd_owned<t_polrdintmp> t_owned;

// U = P / G and V = Q / G, both exact; on failure both are released.
bool cofactors(t_cctx* ctx, const t_polrdintmp& p, const t_polrdintmp& q, const t_polrdintmp& g, t_polrdintmp& u,
               t_polrdintmp& v) {
  u.setempty();
  v.setempty();
  t_owned U, V;
  const bool okp = polrdimm_try_div_exact_same(ctx, p, g, U.get());
  const bool okq = polrdimm_try_div_exact_same(ctx, q, g, V.get());
  if (!okp || !okq) return false;
  u.take(U.get());
  v.take(V.get());
  return true;
}
void make_primitive(t_polrdintmp& g) {
  mpz_class c;
  polrdimm_primitive(g, c.get_mpz_t());
}
// The gcd of the operands seen from degree 0 into G, U, V; primitive asks for
// a primitive G. A candidate that fails (its primitive part too) is made
// again at twice the digit width: the digits then end up holding the
// coefficients of h G, h the integer factor the substitution adds, and the
// primitive part passes. A candidate that divides both is the gcd once the
// packing is exact and R >= 2 min(|P|, |Q|) + 2 (largest coefficients);
// below that (a narrow start width) it may be a proper factor, and the
// width grows too.
void gcd_from0(t_cctx* ctx, const t_polrdintmp& p, const t_polrdintmp& q, t_polrdintmp& g, t_polrdintmp& u,
               t_polrdintmp& v, int64_t w, bool primitive) {
  const int64_t m = std::max(largest_size(p.getarray(), p.getlen()), largest_size(q.getarray(), q.getlen()));
  if (w <= 0) w = m + 2;
  mpz_class np, nq;
  polrimm_norm_infinity(p, np.get_mpz_t());
  polrimm_norm_infinity(q, nq.get_mpz_t());
  const int64_t bits = (int64_t)mpz_sizeinbase((np < nq ? np : nq).get_mpz_t(), 2) + 2;
  const uint64_t n = (uint64_t)std::max(p.getlen(), q.getlen());
  for (;; w *= 2) {
    // P(R), Q(R), their negative parts and the integer gcd's own work: a
    // width whose integers cannot be held is refused (375) before them
    if (!zlk_requestok(zlk_requestbytes(zlk_requestbytes(n, (uint64_t)w), 6 * sizeof(mp_limb_t)))) {
      g.setempty(), u.setempty(), v.setempty();
      return;
    }
    // the packed integers are P(R) and Q(R) once every limb is placed
    const bool sure = w >= m && 64 * w >= bits;
    t_owned G, U, V;
    polrdimm_gcd_kronecker(ctx, p, q, G.get(), w);
    // too narrow a width can pack a polynomial to 0: no candidate at all
    bool ok = false;
    if (!zlk_iszero(G.get())) {
      if (primitive) make_primitive(G.get());
      ok = cofactors(ctx, p, q, G.get(), U.get(), V.get());
      if (!ok && !primitive) {
        make_primitive(G.get());
        ok = cofactors(ctx, p, q, G.get(), U.get(), V.get());
      }
    }
    if (ok && sure) {
      g.take(G.get());
      u.take(U.get());
      v.take(V.get());
      return;
    }
  }
}
void gcd_shifted(t_cctx* ctx, const t_polrdintmp& p, const t_polrdintmp& q, t_polrdintmp& g, t_polrdintmp& u,
                 t_polrdintmp& v, int64_t w, bool primitive) {
  const int lo = std::min(p.getdegreemin(), q.getdegreemin());
  gcd_from0(ctx, view_from0(p), view_from0(q), g, u, v, w, primitive);
  shift(g, lo);
  shift(u, p.getdegreemin() - lo);
  shift(v, q.getdegreemin() - lo);
}
coef number_or_poly(t_polrdintmp& p) { return move2coef(p); }
// c (live) = the gcd of the contents of p and q.
void contents_gcd(const t_polrdintmp& p, const t_polrdintmp& q, __mpz_struct* c) {
  mpz_class d;
  polrdimm_gcd_allcoef(p, c);
  polrdimm_gcd_allcoef(q, d.get_mpz_t());
  mpz_gcd(c, c, d.get_mpz_t());
}

}  // namespace

void kronecker_subs(mpz_class& dest, const __mpz_struct (*c)[1], int64_t n, int64_t w) {
  const mp_size_t L = packed_limbs(n, w);
  mpz_class neg;
  mp_limb_t* pv = mpz_limbs_write(dest.get_mpz_t(), L);
  mp_limb_t* nv = mpz_limbs_write(neg.get_mpz_t(), L);
  std::memset(pv, 0, (size_t)L * sizeof(mp_limb_t));
  std::memset(nv, 0, (size_t)L * sizeof(mp_limb_t));
  for (int64_t i = 0; i < n; ++i) {
    const int s = mpz_sgn(c[i]);
    if (!s) continue;
    mp_limb_t* t = (s > 0 ? pv : nv) + i * w;
    const int64_t k = std::min<int64_t>(w, (int64_t)mpz_size(c[i]));
    for (int64_t j = 0; j < k; ++j) t[j] = mpz_getlimbn(c[i], (mp_size_t)j);
  }
  mpz_limbs_finish(dest.get_mpz_t(), L);
  mpz_limbs_finish(neg.get_mpz_t(), L);
  dest -= neg;
}

std::vector<mpz_class> kronecker_undo(const mpz_class& v, int64_t w) {
  const int64_t size = (int64_t)mpz_size(v.get_mpz_t()), n = (size + w - 1) / w;
  std::vector<mpz_class> r((size_t)n);
  mpz_class R, d;
  mpz_setbit(R.get_mpz_t(), (mp_bitcnt_t)(64 * w));
  int borrow = 0;
  for (int64_t j = 0; j < n; ++j) {
    mp_limb_t* dl = mpz_limbs_write(d.get_mpz_t(), (mp_size_t)w);
    for (int64_t i = 0; i < w; ++i) dl[i] = mpz_getlimbn(v.get_mpz_t(), (mp_size_t)(j * w + i));
    const bool negative = dl[w - 1] != 0;
    mpz_limbs_finish(d.get_mpz_t(), (mp_size_t)w);
    r[(size_t)j] = d + borrow;
    if (negative) {
      r[(size_t)j] -= R;
      borrow = 1;
    } else {
      borrow = 0;
    }
  }
  if (borrow) r.emplace_back(1);
  return r;
}

std::vector<mpz_class> kronecker_gcd(const __mpz_struct (*a)[1], int64_t na, const __mpz_struct (*b)[1], int64_t nb,
                                     int64_t w) {
  if (w <= 0) w = std::max(largest_size(a, na), largest_size(b, nb)) + 2;
  mpz_class pa, pb, g;
  kronecker_subs(pa, a, na, w);
  kronecker_subs(pb, b, nb, w);
  mpz_gcd(g.get_mpz_t(), pa.get_mpz_t(), pb.get_mpz_t());
  return kronecker_undo(g, w);
}

void polrdimm_gcd_kronecker(t_cctx*, const t_polrdintmp& p, const t_polrdintmp& q, t_polrdintmp& g, int64_t w) {
  std::vector<mpz_class> c = kronecker_gcd(p.getarray(), p.getlen(), q.getarray(), q.getlen(), w);
  const int lo = std::min(p.getdegreemin(), q.getdegreemin());
  g.init_set0(p.getvar(), lo, lo + (int)c.size() - 1);
  for (size_t i = 0; i < c.size(); ++i) mpz_swap(*g.getcoef(lo + (int)i), c[i].get_mpz_t());
  g.remove0();
}

void polrdintmp_gcd(t_cctx* ctx, const t_polrdintmp& p, const t_polrdintmp& q, t_polrdintmp& g, t_polrdintmp& u,
                    t_polrdintmp& v, int64_t w) {
  gcd_shifted(ctx, p, q, g, u, v, w, false);
  // refused by size: no value at all
  if (zlk_errorflag()) return;
  // the common content of the cofactors moves into G
  mpz_class c1;
  contents_gcd(u, v, c1.get_mpz_t());
  if (mpz_cmp_ui(c1.get_mpz_t(), 1) != 0) {
    for (t_polrdintmp* x : {&u, &v})
      for (auto it = x->getiter(); it.end(); it.next()) mpz_divexact(*it.getcoef(), *it.getcoef(), c1.get_mpz_t());
    for (auto it = g.getiter(); it.end(); it.next()) mpz_mul(*it.getcoef(), *it.getcoef(), c1.get_mpz_t());
  }
}
void polrdintmp_gcd(t_cctx* ctx, const t_polrdintmp& p, const t_polrdintmp& q, t_polrdintmp& g) {
  t_owned G, u, v;
  polrdintmp_gcd(ctx, p, q, G.get(), u.get(), v.get());
  g.take(G.get());
}
void polrdintmp_gcdprimitive(t_cctx* ctx, const t_polrdintmp& p, const t_polrdintmp& q, t_polrdintmp& g,
                             t_polrdintmp& u, t_polrdintmp& v, int64_t w) {
  gcd_shifted(ctx, p, q, g, u, v, w, true);
}
bool polrdintmp_divgcd(t_cctx* ctx, t_polrdintmp& p, t_polrdintmp& q) {
  t_owned g, u, v;
  polrdintmp_gcd(ctx, p, q, g.get(), u.get(), v.get());
  p.clear();
  q.clear();
  p.take(u.get());
  q.take(v.get());
  return true;
}
void polrdintmp_divgcdprimitive(t_cctx* ctx, t_polrdintmp& p, t_polrdintmp& q) {
  t_owned g, u, v;
  polrdintmp_gcdprimitive(ctx, p, q, g.get(), u.get(), v.get());
  p.clear();
  q.clear();
  p.take(u.get());
  q.take(v.get());
}

// ---- table entries ----
// Polynomials in two variables share no factor but the gcd of their contents.
coef polrdintmp_gcd_coef(t_cctx* ctx, const coef* a, const coef* b) {
  const t_polrdintmp &P = polrdimm_coef2type<t_polrdintmp>(*a), &Q = polrdimm_coef2type<t_polrdintmp>(*b);
  if (P.getvar() != Q.getvar()) {
    mpz_t c;
    mpz_init(c);
    contents_gcd(P, Q, c);
    coef r = move2coef(c);
    mpz_clear(c);
    return r;
  }
  t_owned g;
  polrdintmp_gcd(ctx, P, Q, g.get());
  // the value takes the array over: its holder is left empty
  t_polrdintmp r;
  r.take(g.get());
  return number_or_poly(r);
}
void polrdintmp_gcdext_coef(t_cctx* ctx, const coef* a, const coef* b, coef* g, coef* u, coef* v) {
  const t_polrdintmp &P = polrdimm_coef2type<t_polrdintmp>(*a), &Q = polrdimm_coef2type<t_polrdintmp>(*b);
  if (P.getvar() != Q.getvar()) {
    // the gcd of the contents, and the operands divided by it
    mpz_t c1;
    mpz_init(c1);
    contents_gcd(P, Q, c1);
    t_polrdintmp U, V;
    copy(U, P);
    copy(V, Q);
    polr_divexact_polr_cst_inplace(U, c1);
    polr_divexact_polr_cst_inplace(V, c1);
    *u = number_or_poly(U);
    *v = number_or_poly(V);
    *g = move2coef(c1);
    mpz_clear(c1);
    return;
  }
  t_polrdintmp G, U, V;
  polrdintmp_gcd(ctx, P, Q, G, U, V);
  *g = number_or_poly(G);
  *u = number_or_poly(U);
  *v = number_or_poly(V);
}
bool polrdintmp_divgcd_coef(t_cctx* ctx, coef* a, coef* b) {
  t_polrdintmp &P = polrdimm_coef2type<t_polrdintmp>(*a), &Q = polrdimm_coef2type<t_polrdintmp>(*b);
  if (P.getvar() != Q.getvar()) return false;
  polrdintmp_divgcd(ctx, P, Q);
  *a = move2coef(P);
  *b = move2coef(Q);
  return true;
}
