// The real-root drivers: the search scale from the root bounds, the two half
// problems P(±2^k t) on (0, 1), and the answer array in a fixed order.
#include "numeric/roots/polr_rootdrivers.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "numbers/common/common.h"
#include "numbers/mp/mp.h"
#include "numeric/arrays/tableau.h"
#include "parallel/velta.h"
#include "polynomials/polr_realroot.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

namespace {

// trunc(1 + log2(2B)), at least 1.
int scale_of(double b) {
  const double v = std::trunc(1 + std::log(2 * b) / 0.6931471805599453);
  return v > 0 && std::isfinite(v) ? (int)std::min(v, 1e9) : 1;
}

// Bound records in the order of a sequential run: negative roots increasing,
// positive roots decreasing, the root 0 last. The intervals are disjoint, so
// their lower bounds order them.
template <class B, class Less, class Kind>
std::vector<t_realroot_borne<B>*> ordered(stlifo_singleconsumer& list, Less less, Kind kind) {
  std::vector<t_realroot_borne<B>*> r;
  objlist2* all = tlifo_singleconsumer_popall(&list);
  try {
    for (objlist2* n = all; n; n = n->m_next.load(std::memory_order_relaxed))
      r.push_back(static_cast<t_realroot_borne<B>*>(n));
  } catch (...) {
    // memory refused (error 436): the records go back to the list, whose
    // owner releases them
    for (objlist2* n = all; n;) {
      objlist2* next = n->m_next.load(std::memory_order_relaxed);
      tlifo_singleconsumer_push(&list, n);
      n = next;
    }
    throw;
  }
  std::stable_sort(r.begin(), r.end(), [&](const t_realroot_borne<B>* a, const t_realroot_borne<B>* b) {
    const int ka = kind(*a), kb = kind(*b);
    if (ka != kb) return ka < kb;
    return ka == 0 ? less(a->lo, b->lo) : less(b->lo, a->lo);
  });
  return r;
}
// Relinks the records for realroot_borne_clear.
template <class B>
void release(stlifo_singleconsumer& list, const std::vector<t_realroot_borne<B>*>& r) {
  for (auto* b : r) tlifo_singleconsumer_push(&list, b);
  realroot_borne_clear<B>(&list);
}
// The 2 x n answer from the records, each bound through mk; null when the
// array cannot be made.
// Memory refused (error 436) on the way releases the array begun.
template <class B, class F>
t_idcommon* answer_of(const std::vector<t_realroot_borne<B>*>& r, F mk) {
  if (r.empty()) return new t_constante(nullptr, coef_zero());
  t_detidcommon held(creeinit_tab2D(1, 2, 1, (int32_t)r.size()), true);
  auto* t = static_cast<t_tableau*>(held.getIdc());
  if (!t) return nullptr;
  list_elt_tab* e = t->getelts();
  for (int row = 0; row < 2; ++row)
    for (auto* b : r) {
      init_elt_tab_coef(t, mk(row ? b->hi : b->lo, row), e);
      e = e->next;
    }
  return held.moveIdc();
}
// The answer of the records of list, which are released whatever happens.
template <class B, class Less, class Kind, class F>
t_idcommon* answer_of(stlifo_singleconsumer& list, Less less, Kind kind, F mk) {
  auto r = ordered<B>(list, less, kind);
  t_idcommon* a;
  try {
    a = answer_of(r, mk);
  } catch (...) {
    release(list, r);
    throw;
  }
  release(list, r);
  return a;
}

// d (live) = s, outward at d's precision.
void copy_into(t_intfpmp& d, const t_intfpmp& s) {
  mpfr_set(d.inf, s.inf, MPFR_RNDD);
  mpfr_set(d.sup, s.sup, MPFR_RNDU);
}

// Q over 0..n - m with cells a_d 2^(k (d - m)), m the lowest degree, and its
// twin Q(-t): P(2^k t) without its factor t^m, whose root 0 the drivers list
// apart; kept, it would make every shift of the isolation cost the square of
// the whole degree.
// qp and qn are the caller's, released by it when memory is refused (error 436).
void halves(const t_polrdintmp& p, int k, t_polrdintmp& qp, t_polrdintmp& qn) {
  const int m = std::max(p.getdegreemin(), 0), n = p.getdegreemax() - m;
  qp.init_set0(p.getvar(), 0, n);
  qn.init_set0(p.getvar(), 0, n);
  for (int d = 0; d <= n; ++d) {
    mpz_mul_2exp(*qp.getcoef(d), *p.getcoef(d + m), (mp_bitcnt_t)k * (mp_bitcnt_t)d);
    if (d & 1) mpz_neg(*qn.getcoef(d), *qp.getcoef(d));
    else mpz_set(*qn.getcoef(d), *qp.getcoef(d));
  }
}
void halves(const t_polrdintfpmp& p, int k, t_polrdintfpmp& qp, t_polrdintfpmp& qn) {
  const int m = std::max(p.getdegreemin(), 0), n = p.getdegreemax() - m;
  qp.init_set0(p.getvar(), 0, n);
  qn.init_set0(p.getvar(), 0, n);
  for (int d = 0; d <= n; ++d) {
    const t_intfpmp& a = *p.getcoef(d + m);
    t_intfpmp& x = *qp.getcoef(d);
    const long e = (long)k * d;
    mpfr_mul_2si(x.inf, a.inf, e, MPFR_RNDD);
    mpfr_mul_2si(x.sup, a.sup, e, MPFR_RNDU);
    if (d & 1) neg(*qn.getcoef(d), x);
    else copy_into(*qn.getcoef(d), x);
  }
}

// |x|^(1/m), outward. MPFR's roots make temporaries of their own: a block
// refused inside them (error 436) lets them end and free those first.
void rootn(t_intfpmp& r, const t_intfpmp& x, unsigned long m) {
  zlk_abs(r, x);
  t_gmpmem_libcall call;
  mpfr_rootn_ui(r.inf, r.inf, m, MPFR_RNDD);
  mpfr_rootn_ui(r.sup, r.sup, m, MPFR_RNDU);
  call.done();
}
double middle(const t_intfpmp& x) {
  return (mpfr_get_d(x.inf, MPFR_RNDN) + mpfr_get_d(x.sup, MPFR_RNDN)) / 2;
}
// The search scale of an interval polynomial: certain maxima over the
// coefficients of each sign (an undecided sign counts as positive).
int scale_float(const t_polrdintfpmp& p) {
  const int n = p.getdegreemax();
  t_intfpmp bp, bn, b, an;
  t_intfpmp* all[] = {&bp, &bn, &b, &an};
  // the bounds made so far go when memory is refused (error 436)
  int made = 0;
  auto release = [&] {
    while (made > 0) clear(*all[--made]);
  };
  try {
    for (t_intfpmp* x : all) {
      allocate(*x);
      ++made;
      mpfr_set_zero(x->inf, 1);
      mpfr_set_zero(x->sup, 1);
    }
    for (int i = p.getdegreemin(); i < n; ++i) {
      const t_intfpmp& a = *p.getcoef(i);
      const int s = sign(a);
      if (s == 0) continue;
      rootn(b, a, (unsigned long)(n - i));
      rootn(an, *p.getcoef(n), (unsigned long)(n - i));
      div(b, b, an);
      t_intfpmp& best = s == -1 ? bn : bp;
      if (mpfr_cmp(b.inf, best.sup) > 0) copy_into(best, b);
    }
  } catch (...) {
    release();
    throw;
  }
  const int k = std::max(scale_of(middle(bn)), scale_of(middle(bp)));
  release();
  return k;
}

// Whether only the top coefficient is non-zero: the roots of a monomial are
// 0 or none, with no isolation (whose shifts cost the square of the degree).
bool monomial(const t_polrdintmp& p) {
  for (int d = p.getdegreemin(); d < p.getdegreemax(); ++d)
    if (mpz_sgn(*p.getcoef(d))) return false;
  return true;
}
bool monomial(const t_polrdintfpmp& p) {
  for (int d = p.getdegreemin(); d < p.getdegreemax(); ++d)
    if (!mpfr_zero_p(p.getcoef(d)->inf) || !mpfr_zero_p(p.getcoef(d)->sup)) return false;
  return true;
}

}  // namespace

namespace {
int realroot_run(t_cctx* ctx, const t_polrdintmp& p, t_idcommon*& answer, double w, stlifo_singleconsumer& list) {
  int count = 0;
  const int k = [&] {
    t_qtmp bpos, bneg;
    polrd_compute_rootbound(p, bpos.q, bneg.q);
    return std::max(scale_of(mpq_get_d(bneg.q)), scale_of(mpq_get_d(bpos.q)));
  }();
  {
    t_qtmp lo, hi;
    if (p.getdegreemin() > 0) {
      realroot_listeborne_add(&list, lo.q, lo.q, 1);
      count = 1;
    }
    t_polrd_owned<t_polrdintmp> hp, hn;
    t_polrdintmp &qp = hp.get(), &qn = hn.get();
    halves(p, k, qp, qn);
    mpz_set_ui(mpq_denref(hi.q), 1);
    mpz_setbit(mpq_numref(hi.q), (mp_bitcnt_t)k);
    int cp = 0, cn = 0;
    if (monomial(p)) {
      // no root but 0, already listed
    } else if (ctx->couldbeparallel()) {
      VELTA_independant_task<VELTADispatcherLocal> group;
      t_partask_polrd_realroot1 task(*ctx, qp, list, lo.q, hi.q, 1, cp, w);
      group.add(task);
      cn = polrd_realroot_inzeroone(ctx, qn, list, lo.q, hi.q, -1, w);
      group.finish();
    } else {
      cp = polrd_realroot_inzeroone_seq(ctx, qp, list, lo.q, hi.q, 1, w);
      cn = polrd_realroot_inzeroone_seq(ctx, qn, list, lo.q, hi.q, -1, w);
    }
    count += cp + cn;
  }
  answer = answer_of<__mpq_struct[1]>(
      list, [](const __mpq_struct* a, const __mpq_struct* b) { return mpq_cmp(a, b) < 0; },
      [](const t_realroot_borne_ratmp& b) {
        if (!mpq_sgn(b.lo) && !mpq_sgn(b.hi)) return 2;
        return mpq_sgn(b.hi) <= 0 ? 0 : 1;
      },
      [](const __mpq_struct* x, int) { return copy2coef(*reinterpret_cast<const __mpq_struct(*)[1]>(x)); });
  return count;
}
// run(list) with the list of bound records it fills; when memory is refused
// (error 436) on the way, the records made so far are freed.
template <class B, class F>
int with_bound_list(F run) {
  stlifo_singleconsumer list;
  tlifo_singleconsumer_init2(&list);
  try {
    return run(list);
  } catch (...) {
    realroot_borne_clear<B>(&list);
    throw;
  }
}
}  // namespace

int polrd_realroot(t_cctx* ctx, const t_polrdintmp& p, t_idcommon*& answer, double w) {
  return with_bound_list<__mpq_struct[1]>(
      [&](stlifo_singleconsumer& list) { return realroot_run(ctx, p, answer, w, list); });
}

namespace {
int realroot_float_run(t_cctx* ctx, const t_polrdintfpmp& p, t_idcommon*& answer, double w,
                       stlifo_singleconsumer& list) {
  const int k = scale_float(p);
  t_cctx local;
  local.pushandcopyLocalCctx(ctx);
  local.setModenum(NUMFPMP);
  int prec = local.getMpfrBitPrecision();
  // the width of a cluster is tied to the first precision, not to the later
  // ones: a repeated root then ends at the same depth in every attempt
  const int bits = prec;
  const bool par = local.couldbeparallel();
  // Coefficients that are intervals of their own (from an interval mode) keep
  // their width at any precision: a sign they leave undecided stays so, and
  // each attempt, at a quarter more bits, costs more than the last (fifty of
  // them reach millions of bits). A few attempts settle the rounding.
  bool wide = false;
  for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d)
    wide = wide || mpfr_cmp(p.getcoef(d)->inf, p.getcoef(d)->sup) != 0;
  const int attempts = wide ? 4 : 50;
  std::atomic<bool> undecided(false);
  int count = 0;
  for (int attempt = 1;; ++attempt) {
    if (undecided) {
      local.setMpfrBitPrecision(prec);
      undecided = false;
    }
    count = 0;
    // the bounds and halves of the attempt go when memory is refused (error 436)
    t_intfpmp lo, hi;
    allocate(lo);
    try {
      allocate(hi);
    } catch (...) {
      clear(lo);
      throw;
    }
    try {
      mpfr_set_zero(lo.inf, 1);
      mpfr_set_zero(lo.sup, 1);
      if (p.getdegreemin() > 0) {
        realroot_listeborne_add(&list, lo, lo, 1);
        count = 1;
      }
      t_polrd_owned<t_polrdintfpmp> hp, hn;
      t_polrdintfpmp &qp = hp.get(), &qn = hn.get();
      halves(p, k, qp, qn);
      mpfr_set_ui_2exp(hi.inf, 1, k, MPFR_RNDD);
      mpfr_set_ui_2exp(hi.sup, 1, k, MPFR_RNDU);
      int cp = 0, cn = 0;
      if (monomial(p)) {
        // no root but 0, already listed
      } else if (par) {
        VELTA_independant_task<VELTADispatcherLocal> group;
        t_partask_polrd_realroot_float1 task(local, qp, list, lo, hi, 1, cp, w, undecided, bits);
        group.add(task);
        cn = polrd_realroot_inzeroone_float(&local, qn, list, lo, hi, -1, w, undecided, bits);
        group.finish();
      } else {
        cp = polrd_realroot_inzeroone_float_seq(&local, qp, list, lo, hi, 1, w, undecided, bits);
        cn = polrd_realroot_inzeroone_float_seq(&local, qn, list, lo, hi, -1, w, undecided, bits);
      }
      count += cp + cn;
    } catch (...) {
      clear(lo);
      clear(hi);
      throw;
    }
    clear(lo);
    clear(hi);
    if (!undecided || attempt == attempts) break;
    realroot_borne_clear<t_intfpmp>(&list);
    prec = prec * 5 / 4;
  }
  local.popLocalCctx();
  if (undecided) {
    fputs("racines manquantes possible\n", zlk_getstdout());
    fflush(zlk_getstdout());
  }
  // a double bound rounded to nearest could leave the root outside: the lower
  // bound goes down, the upper one up
  const t_eModeNum m = ctx->getModenum();
  const bool dbl = m == NUMDBL || m == NUMQUAD;
  t_idcommon* a = answer_of<t_intfpmp>(
      list, [](const t_intfpmp& a, const t_intfpmp& b) { return mpfr_cmp(a.inf, b.inf) < 0; },
      [](const t_realroot_borne_intfpmp& b) {
        if (mpfr_zero_p(b.lo.inf) && mpfr_zero_p(b.hi.sup)) return 2;
        return mpfr_sgn(b.hi.sup) <= 0 ? 0 : 1;
      },
      [dbl](const t_intfpmp& x, int row) {
        const __mpfr_struct* b =
            row ? static_cast<const __mpfr_struct*>(x.sup) : static_cast<const __mpfr_struct*>(x.inf);
        return dbl ? doublcoef(mpfr_get_d(b, row ? MPFR_RNDU : MPFR_RNDD)) : copy2coef(b);
      });
  if (a && a->getFlag() != IDF_CONSTANTE) {
    // the array updated in place goes when memory is refused (error 436)
    t_detidcommon held(a, true);
    a = a->Vupdatevalue(ctx, false);
    held.moveIdc();
  }
  answer = a;
  return count;
}
}  // namespace

int polrd_realroot_float(t_cctx* ctx, const t_polrdintfpmp& p, t_idcommon*& answer, double w) {
  return with_bound_list<t_intfpmp>(
      [&](stlifo_singleconsumer& list) { return realroot_float_run(ctx, p, answer, w, list); });
}
