// Division entries of numeric polynomials with series polynomials and numbers,
// and the GMP-integer division kernels.
#include "polynomials/polr_division.h"
#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <gmpxx.h>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_container.h"
#include "polynomials/polr_monomial.h"
#include "polynomials/polr_register.h"
#include "polynomials/polrs.h"

namespace {
inline __mpz_struct* at(t_polrdintmp& p, int d) { return *p.getcoef(d); }
inline const __mpz_struct* at(const t_polrdintmp& p, int d) { return *p.getcoef(d); }

// w = a over the degrees from 0 up, q = zero over 0..max(n - m, 0).
template <class P>
bool start(const P& a, const P& b, P& w, P& q) {
  assert(!zlk_iszero(b) && b.getdegreemin() >= 0);
  assert(zlk_iszero(a) || a.getdegreemin() >= 0);
  if (zlk_iszero(a)) return false;
  copy(w, a);
  w.insertfor0(0, 0);
  q.init_set0(w.getvar(), 0, std::max(w.getdegreemax() - b.getdegreemax(), 0));
  return true;
}
// w -= c x^(n - m) b below degree n, whose cell the caller clears.
template <class P>
void subtract(P& w, const P& b, int n, const __mpz_struct* c) {
  const int m = b.getdegreemax();
  for (int k = b.getdegreemin(); k < m; ++k) mpz_submul(at(w, n + k - m), c, at(b, k));
}
// The divisions by a monic b: no integer division at all.
template <class P>
void monic(P& w, const P& b, P& q) {
  const int m = b.getdegreemax();
  for (int n = w.getdegreemax(); n >= m; --n) {
    mpz_add(at(q, n - m), at(q, n - m), at(w, n));
    subtract(w, b, n, at(w, n));
    mpz_set_ui(at(w, n), 0);
  }
}
// w -= b*Q from w's top degree down while b's leading coefficient divides
// w's: all of the quotient when b is monic.
template <class P>
void divide_while_exact(P& w, const P& b, P& Q) {
  const int m = b.getdegreemax();
  const __mpz_struct* lc = at(b, m);
  if (!mpz_cmp_ui(lc, 1)) {
    monic(w, b, Q);
    return;
  }
  mpz_class c;
  for (int n = w.getdegreemax(); n >= m; --n) {
    if (!mpz_divisible_p(at(w, n), lc)) break;
    mpz_divexact(c.get_mpz_t(), at(w, n), lc);
    mpz_add(at(Q, n - m), at(Q, n - m), c.get_mpz_t());
    mpz_set_ui(at(w, n), 0);
    subtract(w, b, n, c.get_mpz_t());
  }
}
}  // namespace

// The quotient, remainder and work are held until they are whole: what is
// made goes when memory is refused (error 436), the outputs left empty.
template <class P>
void polrdimm_div_euclid_same(t_cctx*, const P& a, const P& b, P& q, P& r) {
  t_polrd_owned<P> Q, R;
  if (!start(a, b, R.get(), Q.get())) {
    r.setempty(), q.setempty();
    return;
  }
  divide_while_exact(R.get(), b, Q.get());
  R.get().remove0();
  Q.get().remove0();
  r.take(R.get());
  q.take(Q.get());
}

template <class P>
bool polrdimm_try_div_exact_same(t_cctx*, const P& a, const P& b, P& q) {
  t_polrd_owned<P> w, Q;
  if (!start(a, b, w.get(), Q.get())) {
    q.setempty();
    return true;
  }
  divide_while_exact(w.get(), b, Q.get());
  w.get().remove0();
  Q.get().remove0();
  q.take(Q.get());
  return zlk_iszero(w.get());
}
template void polrdimm_div_euclid_same<t_polrdintmp>(t_cctx*, const t_polrdintmp&, const t_polrdintmp&, t_polrdintmp&,
                                                     t_polrdintmp&);
template bool polrdimm_try_div_exact_same<t_polrdintmp>(t_cctx*, const t_polrdintmp&, const t_polrdintmp&,
                                                        t_polrdintmp&);

// ---- the entries: the numeric polynomial in series form, the row again ----
template <class P>
coef polrdimm_division_euclid_polrdimm_polp_coef(t_cctx* ctx, const coef* a, const coef* b, coef* r) {
  coef t = polrimm_toseries<P>(*a);
  coef q = coef_rec(t).division_euclid[coef_col(*b)](ctx, &t, b, r);
  annulcoef(&t);
  return q;
}
template <class P>
coef polrdimm_division_euclid_polp_polrdimm_coef(t_cctx* ctx, const coef* a, const coef* b, coef* r) {
  coef t = polrimm_toseries<P>(*b);
  coef q = coef_rec(*a).division_euclid[coef_col(t)](ctx, a, &t, r);
  annulcoef(&t);
  return q;
}
template <class P>
void polrdimm_division_exact_polrdimm_polp_coef(t_cctx* ctx, coef* a, const coef* b) {
  coef t = polrimm_toseries<P>(*a);
  polr_deletecoef<P>(a);
  *a = t;
  coef_rec(*a).division_exact[coef_col(*b)](ctx, a, b);
}
template <class P>
void polrdimm_division_exact_polp_polrdimm_coef(t_cctx* ctx, coef* a, const coef* b) {
  coef t = polrimm_toseries<P>(*b);
  coef_rec(*a).division_exact[coef_col(t)](ctx, a, &t);
  annulcoef(&t);
}
template <class P>
coef polrdimm_div_polrdimm_polp_coef(t_cctx* ctx, coef* a, int keepa, coef* b, int keepb) {
  coef t = polrimm_toseries<P>(*b);
  coef r = coef_rec(*a).division[coef_col(t)](ctx, a, keepa, &t, 0);
  if (!keepb) polr_deletecoef<P>(b);
  return r;
}

namespace {
// Kind P::kind meets the series polynomial and the numbers of euclid in a
// Euclidean division, the series polynomial and its own number kind in an
// exact one, and is the divisor of a dense series polynomial.
template <class P>
void dense_cells(std::initializer_list<int> euclid, int own) {
  t_coef_vtable* t = g_zlk_coef_vtable;
  const int k = P::kind;
  for (int x : euclid) {
    t[k].division_euclid[x] = &polrdimm_division_euclid_polrdimm_polp_coef<P>;
    t[x].division_euclid[k] = &polrdimm_division_euclid_polp_polrdimm_coef<P>;
  }
  for (int x : {(int)BH_POLP, own}) {
    t[k].division_exact[x] = &polrdimm_division_exact_polrdimm_polp_coef<P>;
    t[x].division_exact[k] = &polrdimm_division_exact_polp_polrdimm_coef<P>;
  }
  t[BH_POLP].division[k] = &polrdimm_div_polrdimm_polp_coef<P>;
  t[k].pseudo_div_rec = &polrdimm_pseudo_div_rec_coef<P>;
}
#define ZLK_POLR_EUCLID_NUMBERS {BH_POLP, BH_DBL, BH_ZDBL, BH_RATMP, BH_ZRATMP, BH_INTMP, BH_ZINTMP}
}  // namespace

void zlk_polr_division_vtable_init_dense() {
  dense_cells<t_polrddbl>(ZLK_POLR_EUCLID_NUMBERS, BH_DBL);
  dense_cells<t_polrdzdbl>(ZLK_POLR_EUCLID_NUMBERS, BH_ZDBL);
  dense_cells<t_polrdintmp>(ZLK_POLR_EUCLID_NUMBERS, BH_INTMP);
  dense_cells<t_polrdzintmp>(ZLK_POLR_EUCLID_NUMBERS, BH_ZINTMP);
  dense_cells<t_polrdzratmp>(ZLK_POLR_EUCLID_NUMBERS, BH_ZRATMP);
  dense_cells<t_polrdratmp>(ZLK_POLR_EUCLID_NUMBERS, BH_RATMP);
  dense_cells<t_polrdfpmp>({BH_POLP, BH_FPMP, BH_ZFPMP}, BH_FPMP);
  dense_cells<t_polrdzfpmp>({BH_POLP, BH_FPMP, BH_ZFPMP}, BH_ZFPMP);
  dense_cells<t_polrdquad>({BH_POLP, BH_QUAD, BH_ZQUAD}, BH_QUAD);
  dense_cells<t_polrdzquad>({BH_POLP, BH_QUAD, BH_ZQUAD}, BH_ZQUAD);
  dense_cells<t_polrdintdbl>({BH_POLP, BH_INTDBL}, BH_INTDBL);
}
void zlk_polr_division_vtable_init_sparse() {
  t_coef_vtable* t = g_zlk_coef_vtable;
#define ZLK_POLRS_PSEUDO_DIV(S, T, K) t[BH_POLRS##K].pseudo_div_rec = &polrsimm_pseudo_div_rec_coef<t_polrs##S>;
  ZLK_POLR_NUMBERS(ZLK_POLRS_PSEUDO_DIV)
#undef ZLK_POLRS_PSEUDO_DIV
  const int k = BH_POLRSINTMP;
  t[k].division_euclid[BH_POLY] = &polrdimm_division_euclid_polrdimm_polp_coef<t_polrsintmp>;
  t[k].division_euclid[BH_INTMP] = &polrdimm_division_euclid_polrdimm_polp_coef<t_polrsintmp>;
  t[BH_POLY].division_euclid[k] = &polrdimm_division_euclid_polp_polrdimm_coef<t_polrsintmp>;
}
