// Sylvester determinants, the subresultant sequence over the integers, the
// pseudo-remainder it steps with, and the resultant cells of the table.
#include "polynomials/polr_resultant.h"
#include "polynomials/polr_denominators.h"
#include <algorithm>
#include <type_traits>
#include <utility>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/mp/mp.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polr_monomial.h"
#include "polynomials/polr_register.h"
#include "series/recpoly/recpoly.h"

namespace {
typedef t_polrdintmp Z;
inline __mpz_struct* at(Z& p, int d) { return *p.getcoef(d); }
inline const __mpz_struct* at(const Z& p, int d) { return *p.getcoef(d); }
inline int deg(const Z& p) { return p.getdegreemax(); }
void exchange(Z& a, Z& b) {
  Z t;
  t.take(a);
  a.take(b);
  b.take(t);
}
}  // namespace

void polrdimm_pseudo_divR_same(t_cctx*, Z& a, const Z& b) {
  a.insertfor0(0, 0);
  int n = deg(a);
  const int m = deg(b);
  int e = n - m + 1;
  const __mpz_struct* lb = at(b, m);
  mpz_t t;
  mpz_init(t);
  const bool monic = mpz_cmp_ui(lb, 1) == 0;
  while (n >= m) {
    mpz_swap(t, at(a, n));
    if (!monic)
      for (int d = 0; d < n; ++d) mpz_mul(at(a, d), at(a, d), lb);
    for (int k = b.getdegreemin(); k < m; ++k)
      if (mpz_sgn(at(b, k))) mpz_submul(at(a, n + k - m), t, at(b, k));
    // the cell leaves the remainder: its digits, which grow with every step,
    // are not kept for each degree passed
    mpz_clear(at(a, n));
    mpz_init(at(a, n));
    // each leading zero skipped saves one multiplication by lb
    while (n > 0 && !mpz_sgn(at(a, n))) --n;
    --e;
  }
  mpz_clear(t);
  a.remove0();
  if (e > 0 && !zlk_iszero(a)) {
    mpz_t f;
    mpz_init(f);
    mpz_pow_ui(f, lb, (unsigned long)e);
    for (int d = a.getdegreemin(); d <= deg(a); ++d) mpz_mul(at(a, d), at(a, d), f);
    mpz_clear(f);
  }
}

void polrdimm_primitive(Z& p, __mpz_struct* content) {
  mpz_set_ui(content, 0);
  for (int d = p.getdegreemin(); d <= deg(p); ++d) mpz_gcd(content, content, at(p, d));
  if (mpz_sgn(content) == 0) return;
  for (int d = p.getdegreemin(); d <= deg(p); ++d) mpz_divexact(at(p, d), at(p, d), content);
}

void polrdimm_resultant_same(t_cctx* ctx, const Z& a, const Z& b, __mpz_struct* out) {
  mpz_init(out);
  if (zlk_iszero(a) || zlk_iszero(b)) return;
  Z A, B;
  copy(A, a);
  copy(B, b);
  mpz_t ca, cb, g, h, t;
  mpz_inits(ca, cb, g, h, t, nullptr);
  polrdimm_primitive(A, ca);
  polrdimm_primitive(B, cb);
  mpz_set_ui(g, 1);
  mpz_set_ui(h, 1);
  int s = 1;
  mpz_pow_ui(ca, ca, (unsigned long)deg(B));
  mpz_pow_ui(cb, cb, (unsigned long)deg(A));
  if (deg(A) < deg(B)) {
    exchange(A, B);
    if (deg(A) % 2 && deg(B) % 2) s = -1;
  }
  do {
    const int delta = deg(A) - deg(B);
    if (deg(A) % 2 && deg(B) % 2) s = -s;
    polrdimm_pseudo_divR_same(ctx, A, B);
    exchange(A, B);
    mpz_pow_ui(t, h, (unsigned long)delta);
    mpz_mul(t, t, g);
    if (!zlk_iszero(B))
      for (int d = B.getdegreemin(); d <= deg(B); ++d) mpz_divexact(at(B, d), at(B, d), t);
    mpz_set(g, at(A, deg(A)));
    if (delta == 1) {
      mpz_set(h, g);
    } else if (delta > 1) {
      mpz_pow_ui(t, h, (unsigned long)(delta - 1));
      mpz_pow_ui(h, g, (unsigned long)delta);
      mpz_divexact(h, h, t);
    }
  } while (!zlk_iszero(B) && deg(B) > 0);
  if (!zlk_iszero(B)) {
    const __mpz_struct* c = at(B, B.getdegreemin());
    const int e = deg(A);
    if (e == 1) {
      mpz_set(h, c);
    } else if (e > 1) {
      mpz_pow_ui(t, h, (unsigned long)(e - 1));
      mpz_pow_ui(h, c, (unsigned long)e);
      mpz_divexact(h, h, t);
    }
    mpz_mul(h, h, ca);
    mpz_mul(out, h, cb);
    if (s < 0) mpz_neg(out, out);
  }
  A.clear();
  B.clear();
  mpz_clears(ca, cb, g, h, t, nullptr);
}

namespace {
// A live matrix entry takes the value of a polynomial cell.
template <class T, class S>
void setentry(T& d, const S& s) {
  if constexpr (std::is_same_v<T, S> || !requires { assign(d, s); }) {
    matrix_det_detail::release(d);
    if constexpr (!std::is_same_v<T, S>) polr_convertelem(d, s);
    else if constexpr (polr_ownsmem<T>) copy(d, s);
    else d = s;
  } else {
    assign(d, s);
  }
}
}  // namespace

template <class P1, class P2, class T>
void polrdimm_createsylvester(t_cctx*, t_matrixtype<T>& mat, const P1& a, const P2& b) {
  const int n = a.getdegreemax(), m = b.getdegreemax();
  // every entry starts zero: only the stored cells are written
  mat.resize((uint64_t)(n + m + 1), (uint64_t)(n + m + 1));
  for (int i = 1; i <= m; ++i)
    for (int k = a.getdegreemin(); k <= n; ++k) setentry(mat(i, i + n - k), *a.getcoef(k));
  for (int j = 1; j <= n; ++j)
    for (int k = b.getdegreemin(); k <= m; ++k) setentry(mat(m + j, j + m - k), *b.getcoef(k));
}

template <class P1, class P2, class R>
coef polrdimm_resultant_univariate_samevar_sylvester_diff_coef(t_cctx* ctx, const coef* a, const coef* b) {
  typedef typename R::elem_t T;
  t_matrixtype<T> m;
  T d;
  matrix_det_detail::prepare(d);
  polrdimm_createsylvester(ctx, m, coef2type<P1>(*a), coef2type<P2>(*b));
  // a column without a pivot has set d to 0, the resultant
  (void)matrix_detgaussbareiss(d, m);
  coef r = polr_bridge_detail::num2coef(d, true);
  matrix_det_detail::release(d);
  return r;
}
template <class P>
coef polrdimm_resultant_univariate_samevar_sylvester_coef(t_cctx* ctx, const coef* a, const coef* b) {
  return polrdimm_resultant_univariate_samevar_sylvester_diff_coef<P, P, P>(ctx, a, b);
}

namespace {
// The order of the largest Sylvester matrix of floating numbers eliminated.
constexpr int ZLK_RESULTANT_SYLVESTER_MAX = 200;
// The floating kinds, whose resultant the remainder sequence gives in
// O(deg A deg B) steps and linear memory, where the Sylvester matrix of two
// polynomials of degree 5000 takes 800 MB and a cubic elimination.
template <class R>
inline constexpr bool floating_kind = std::is_same_v<R, t_polrddbl> || std::is_same_v<R, t_polrdzdbl> ||
                                      std::is_same_v<R, t_polrdquad> || std::is_same_v<R, t_polrdzquad> ||
                                      std::is_same_v<R, t_polrdfpmp> || std::is_same_v<R, t_polrdzfpmp>;

// The coefficients 0..deg of p as live numbers of the result's kind; the
// degree, lowered past exactly zero leading coefficients, -1 for zero.
template <class T, class P>
int64_t euclid_load(t_matrixtype<T>& row, const P& p) {
  for (int k = p.getdegreemin(); k <= p.getdegreemax(); ++k) setentry(row(0, (uint64_t)k), *p.getcoef(k));
  int64_t d = p.getdegreemax();
  while (d >= 0 && zlk_iszero(row(0, (uint64_t)d))) --d;
  return d;
}
// s = s * x^n.
template <class T>
void euclid_mulpow(T& s, T& t, const T& x, int64_t n) {
  for (int64_t k = 0; k < n; ++k) {
    mul(t, s, x);
    matrix_det_detail::setto(s, t);
  }
}
}  // namespace

// Res(A, B) by the Euclidean remainder sequence over the floating numbers:
// Res(A, B) = (-1)^(n m) lc(B)^(n - r) Res(B, A mod B), with r the degree of
// the remainder, and Res(A, b) = b^n for a constant b; a remainder exactly
// zero gives 0. A loop, whatever the degrees.
template <class P1, class P2, class R>
coef polrdimm_resultant_univariate_samevar_euclid_diff_coef(t_cctx* ctx, const coef* a, const coef* b) {
  using namespace matrix_det_detail;
  typedef typename R::elem_t T;
  const P1& pa = coef2type<P1>(*a);
  const P2& pb = coef2type<P2>(*b);
  // A small matrix keeps the elimination, exact on small integers (a common
  // factor gives 0, not a rounding of it); the remainders divide.
  if (pa.getdegreemax() + pb.getdegreemax() <= ZLK_RESULTANT_SYLVESTER_MAX)
    return polrdimm_resultant_univariate_samevar_sylvester_diff_coef<P1, P2, R>(ctx, a, b);
  const uint64_t size = (uint64_t)std::max(pa.getdegreemax(), pb.getdegreemax()) + 1;
  t_matrixtype<T> ra(1, size), rb(1, size);
  t_matrixtype<T>*u = &ra, *v = &rb;
  int64_t n = euclid_load(ra, pa), m = euclid_load(rb, pb);
  T s, t, q;
  prepare(s), prepare(t), prepare(q);
  setint(s, 1);
  bool negated = false;
  if (n < 0 || m < 0) {
    setint(s, 0);
  } else {
    if (n < m) {
      std::swap(u, v);
      std::swap(n, m);
      negated = (n * m) % 2 != 0;
    }
    while (m > 0) {
      t_matrixtype<T>&A = *u, &B = *v;
      // A = A mod B, from the leading term down
      for (int64_t i = n; i >= m; --i) {
        if (zlk_iszero(A(0, (uint64_t)i))) continue;
        divexact(q, A(0, (uint64_t)i), B(0, (uint64_t)m));
        for (int64_t j = 0; j <= m; ++j) {
          mul(t, q, B(0, (uint64_t)j));
          sub(A(0, (uint64_t)(i - m + j)), A(0, (uint64_t)(i - m + j)), t);
        }
        setint(A(0, (uint64_t)i), 0);
      }
      int64_t r = m - 1;
      while (r >= 0 && zlk_iszero(A(0, (uint64_t)r))) --r;
      if (r < 0) {
        setint(s, 0);
        break;
      }
      if ((n * m) % 2) negated = !negated;
      euclid_mulpow(s, t, B(0, (uint64_t)m), n - r);
      std::swap(u, v);
      n = m;
      m = r;
    }
    if (m == 0) euclid_mulpow(s, t, (*v)(0, 0), n);
  }
  if (negated) {
    neg(t, s);
    setto(s, t);
  }
  coef r = polr_bridge_detail::num2coef(s, true);
  release(s), release(t), release(q);
  return r;
}
// Called by name outside this file: an optimised build may otherwise keep only
// the copies it inlined into the table's set-up.
template coef polrdimm_resultant_univariate_samevar_sylvester_coef<t_polrdratmp>(t_cctx*, const coef*, const coef*);

coef polrdimm_resultant_univariate_samevar_ufd_coef(t_cctx* ctx, const coef* a, const coef* b) {
  mpz_t r;
  polrdimm_resultant_same(ctx, coef2type<Z>(*a), coef2type<Z>(*b), r);
  coef c = copy2coef(r);
  mpz_clear(r);
  return c;
}

namespace {
template <class P1, class P2>
coef rational_resultant(t_cctx* ctx, const coef* a, const coef* b) {
  mpz_t l, r;
  mpz_init(l);
  Z x, y;
  polrd_normalize_den1(ctx, x, coef2type<P1>(*a), y, coef2type<P2>(*b), l);
  polrdimm_resultant_same(ctx, x, y, r);
  mpq_t v;
  mpq_init(v);
  mpz_pow_ui(l, l, (unsigned long)(x.getdegreemax() + y.getdegreemax()));
  mpq_set_num(v, r);
  mpq_set_den(v, l);
  mpq_canonicalize(v);
  x.clear(), y.clear();
  mpz_clears(l, r, nullptr);
  coef c = copy2coef(v);
  mpq_clear(v);
  return c;
}
}  // namespace

coef polrdratmp_resultant_univariate_samevar_ufd_coef(t_cctx* ctx, const coef* a, const coef* b) {
  return rational_resultant<t_polrdratmp, t_polrdratmp>(ctx, a, b);
}
coef polrdratmp_resultant_univariate_samevar_ufd_polrdintmp_coef(t_cctx* ctx, const coef* a, const coef* b) {
  return rational_resultant<t_polrdratmp, Z>(ctx, a, b);
}
coef polrdintmp_resultant_univariate_samevar_ufd_polrdratmp_coef(t_cctx* ctx, const coef* a, const coef* b) {
  return rational_resultant<Z, t_polrdratmp>(ctx, a, b);
}

template <class S>
coef polrgen_resultant_univariate_samevar_coef(t_cctx* ctx, const coef* a, const coef* b) {
  coef x, y;
  polr_convert_from_coef(ctx, x, coef2type<S>(*a));
  polr_convert_from_coef(ctx, y, coef2type<S>(*b));
  coef r = coef_rec(x).resultant_univariate_samevar[(unsigned char)y.flag](ctx, &x, &y);
  annulcoef(&x), annulcoef(&y);
  return r;
}

namespace {
// The floating kinds by the remainder sequence, the others by the Sylvester
// determinant.
template <class P1, class P2, class R>
auto univariate_cell() {
  if constexpr (floating_kind<R>) return &polrdimm_resultant_univariate_samevar_euclid_diff_coef<P1, P2, R>;
  else return &polrdimm_resultant_univariate_samevar_sylvester_diff_coef<P1, P2, R>;
}
template <class P1, class P2, class R>
void both() {
  g_zlk_coef_vtable[P1::kind].resultant_univariate_samevar[P2::kind] = univariate_cell<P1, P2, R>();
  g_zlk_coef_vtable[P2::kind].resultant_univariate_samevar[P1::kind] = univariate_cell<P2, P1, R>();
}
template <class... P>
void same() {
  ((g_zlk_coef_vtable[P::kind].resultant_univariate_samevar[P::kind] = univariate_cell<P, P, P>()), ...);
}
}  // namespace

// ---- resultants in the main variable with polynomial coefficients: the
// numeric operands rebuilt in series form, the general algorithm on those ----
namespace {
coef multivariate(t_cctx* ctx, const coef& a, int loa, int hia, const coef& b, int lob, int hib) {
  return coef_rec(a).resultant_multivariate_samevar[(unsigned char)b.flag](ctx, &a, loa, hia, &b, lob, hib);
}
}  // namespace

template <class P1, class P2>
coef polrdimm_resultant_multivariate_samevar_coef(t_cctx* ctx, const coef* a, int loa, int hia, const coef* b, int lob,
                                                  int hib) {
  coef x = polrimm_toseries<P1>(*a), y = polrimm_toseries<P2>(*b);
  coef r = multivariate(ctx, x, loa, hia, y, lob, hib);
  annulcoef(&x), annulcoef(&y);
  return r;
}
template <class P>
coef polrdimm_resultant_multivariate_samevar_polrdimm_polp_coef(t_cctx* ctx, const coef* a, int loa, int hia,
                                                                const coef* b, int lob, int hib) {
  coef x = polrimm_toseries<P>(*a);
  coef r = multivariate(ctx, x, loa, hia, *b, lob, hib);
  annulcoef(&x);
  return r;
}
template <class P>
coef polrdimm_resultant_multivariate_samevar_polp_polrdimm_coef(t_cctx* ctx, const coef* a, int loa, int hia,
                                                                const coef* b, int lob, int hib) {
  coef y = polrimm_toseries<P>(*b);
  coef r = multivariate(ctx, *a, loa, hia, y, lob, hib);
  annulcoef(&y);
  return r;
}

namespace {
template <class P1, class... P2>
void multirow() {
  ((g_zlk_coef_vtable[P1::kind].resultant_multivariate_samevar[P2::kind] =
        &polrdimm_resultant_multivariate_samevar_coef<P1, P2>),
   ...);
}
template <class... P>
void multifamily() {
  (multirow<P, P...>(), ...);
  ((g_zlk_coef_vtable[P::kind].resultant_multivariate_samevar[BH_POLP] =
        &polrdimm_resultant_multivariate_samevar_polrdimm_polp_coef<P>),
   ...);
  ((g_zlk_coef_vtable[BH_POLP].resultant_multivariate_samevar[P::kind] =
        &polrdimm_resultant_multivariate_samevar_polp_polrdimm_coef<P>),
   ...);
}
}  // namespace

void zlk_polr_resultant_vtable_init() {
  same<t_polrddbl, t_polrdzdbl, t_polrdintmp, t_polrdzintmp, t_polrdzratmp, t_polrdratmp, t_polrdfpmp, t_polrdzfpmp,
       t_polrdquad, t_polrdzquad, t_polrdintdbl>();
  both<t_polrddbl, t_polrdzdbl, t_polrdzdbl>();
  both<t_polrddbl, t_polrdintmp, t_polrddbl>();
  both<t_polrddbl, t_polrdzintmp, t_polrdzdbl>();
  both<t_polrddbl, t_polrdzratmp, t_polrdzdbl>();
  both<t_polrddbl, t_polrdratmp, t_polrddbl>();
  both<t_polrdzdbl, t_polrdintmp, t_polrdzdbl>();
  both<t_polrdzdbl, t_polrdzintmp, t_polrdzdbl>();
  both<t_polrdzdbl, t_polrdzratmp, t_polrdzdbl>();
  both<t_polrdzdbl, t_polrdratmp, t_polrdzdbl>();
  both<t_polrdintmp, t_polrdzintmp, t_polrdzintmp>();
  both<t_polrdintmp, t_polrdzratmp, t_polrdzratmp>();
  both<t_polrdzintmp, t_polrdzratmp, t_polrdzratmp>();
  both<t_polrdzintmp, t_polrdratmp, t_polrdzratmp>();
  both<t_polrdzratmp, t_polrdratmp, t_polrdzratmp>();
  both<t_polrdfpmp, t_polrdzfpmp, t_polrdzfpmp>();
  both<t_polrdquad, t_polrdzquad, t_polrdzquad>();
  t_coef_vtable* t = g_zlk_coef_vtable;
  t[BH_POLRDINTMP].resultant_univariate_samevar[BH_POLRDINTMP] = &polrdimm_resultant_univariate_samevar_ufd_coef;
  t[BH_POLRDRATMP].resultant_univariate_samevar[BH_POLRDRATMP] = &polrdratmp_resultant_univariate_samevar_ufd_coef;
  t[BH_POLRDRATMP].resultant_univariate_samevar[BH_POLRDINTMP] =
      &polrdratmp_resultant_univariate_samevar_ufd_polrdintmp_coef;
  t[BH_POLRDINTMP].resultant_univariate_samevar[BH_POLRDRATMP] =
      &polrdintmp_resultant_univariate_samevar_ufd_polrdratmp_coef;
  t[BH_POLP].resultant_univariate_samevar[BH_POLP] = &polrgen_resultant_univariate_samevar_coef<polplein>;
  multifamily<t_polrddbl, t_polrdzdbl, t_polrdintmp, t_polrdzintmp, t_polrdzratmp, t_polrdratmp>();
  multifamily<t_polrdfpmp, t_polrdzfpmp>();
  multifamily<t_polrdquad, t_polrdzquad>();
  multifamily<t_polrdintdbl>();
  t[BH_POLY].resultant_univariate_samevar[BH_POLY] = &polrgen_resultant_univariate_samevar_coef<polynome>;
}
