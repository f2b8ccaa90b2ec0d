/*
 * Multiplies homogeneous series by one another and by numbers. Series products, fresh or added to
 * a destination, all end in Hterme_fmacc_range, which runs one parallel task per result degree and
 * then drops zero blocks and compacts if the context asks for it. Products by numbers work in
 * place, block by block, through the kernel of the two kinds. Failures travel up as false or null,
 * and the coefficient-level functions turn them into a zero coefficient. Operands whose keep flag
 * is zero are released only after the result exists.
 */
#include "blocks/hmul.h"
#include <atomic>
#include "blocks/hadd.h"
#include "blocks/hmul2bloc.h"
#include "blocks/htabmulcache.h"
#include "blocks/hterme.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "parallel/zlk_parallel.h"
#include "runtime/cctx.h"
#include "runtime/variable.h"
#include "runtime/zlk_error.h"

// If both arguments are the same object, keepa alone decides, and the payload is freed at most
// once. Coefficients of another kind are left alone.
void Hrelease2(coef* a, int keepa, coef* b, int keepb) {
  if (!keepa && a->flag == BH_HOMOG) {
    h_freePoly(&coef_hpoly(*a));
    *a = coef_zero();
  }
  if (!keepb && b != a && b->flag == BH_HOMOG) {
    h_freePoly(&coef_hpoly(*b));
    *b = coef_zero();
  }
}

namespace {
// The task of one result degree n: every pair of operand degrees adding up to
// n, in ascending degree of A, summed into D's block of degree n. Tasks write
// distinct blocks and only read the operands.
struct t_Hterme_fmaccnotr_par : t_parallelloop<t_Hterme_fmaccnotr_par, int> {
  t_Hterme_fmaccnotr_par(t_cctx& c, Hterme* d, const Hterme* a, const Hterme* b, t_Hmulcb cb,
                         std::atomic<bool>* failed)
      : t_parallelloop<t_Hterme_fmaccnotr_par, int>(c), m_d(d), m_a(a), m_b(b), m_cb(cb), m_failed(failed) {}

  // The flag is shared by the tasks and only ever set to true, so the order in which they fail
  // does not matter.
  void runcctx(int n, t_cctx&) {
    if (!degree(n)) m_failed->store(true);
  }

  bool degree(int n) {
    Hcoef& dn = Hterme_at(m_d, n);
    // Keeps both degrees inside their series. With A of degrees 2 to 5, B of degrees 1 to 3 and n
    // = 6, lo is 3 and hi is 5, giving the pairs 3+3, 4+2 and 5+1.
    const int lo = std::max(m_a->degmin, n - m_b->degmax), hi = std::min(m_a->degmax, n - m_b->degmin);
    // the kinds of the pairs rarely change along a degree: the product kind
    // and the kernel are looked up again only when they do
    int memo_d = -1, memo_x = -1, memo_y = -1, memo_t = -1;
    // Belongs to this task alone, so the memo needs no lock.
    t_HDALmul2bloc_memo kernel;
    for (int i = lo; i <= hi; ++i) {
      // Relaxed order is enough because this test only ends useless work early; the outcome is
      // read after the loop.
      if (m_failed->load(std::memory_order_relaxed) || t_cctx::haveError()) return false;
      const int j = n - i;
      const Hcoef& x = m_a->tab[i - m_a->degmin];
      const Hcoef& y = m_b->tab[j - m_b->degmin];
      // Kind 0 is an empty block, whose product adds nothing.
      if (x.kind == 0 || y.kind == 0) continue;
      // The destination's kind is part of the key because the loop changes it: it may be 0 for the
      // first pair and the product kind for the second, which forces a new lookup.
      if (dn.kind != memo_d || x.kind != memo_x || y.kind != memo_y) {
        memo_d = dn.kind, memo_x = x.kind, memo_y = y.kind;
        memo_t = Hgetmultype(dn.kind, x.kind, y.kind);
      }
      const int t = memo_t;
      if (t < 0) return false;
      // An empty destination is created dense with the size the callback gives; one that already
      // holds sums is converted in place, so earlier pairs are kept.
      if (dn.kind != t) {
        if (dn.kind == 0) {
          const int size = m_cb.getsize(n, m_cb.userdata);
          if (size < 0) return false;
          Hcoef_free(&dn);
          dn = Hcoef_cree(size, t, eBHTypeCompact_NO);
        } else if (!changtype_coef(&dn, t)) {
          return false;
        }
      }
      int swap = 0;
      // The callback sets swap when its table expects the operands in the other order; x and y are
      // then exchanged to match.
      HMulTable* table = m_cb.gettab(i, j, m_cb.userdata, &swap);
      if (!table) return false;
      // The table stays locked during the whole product, and the unlock comes before the result is
      // tested so that a failed product does not leave it locked.
      Htabmulcache_lock(table);
      const bool ok = swap ? HDALmul2bloc(&dn, &y, &x, table, kernel) : HDALmul2bloc(&dn, &x, &y, table, kernel);
      Htabmulcache_unlock(table);
      if (!ok) return false;
    }
    return true;
  }

  Hterme* m_d;
  const Hterme* m_a;
  const Hterme* m_b;
  t_Hmulcb m_cb;
  std::atomic<bool>* m_failed;
};
}  // namespace

// Adds a*b to d for the result degrees lo to hi, which d must already span. On failure d is freed
// and set to null.
bool Hterme_fmacc_range(t_cctx* cctx, Hterme*& d, const Hterme* a, const Hterme* b, t_Hmulcb cb, int lo, int hi) {
  // The tasks add into dense blocks only: a destination compacted under an
  // earlier setting is expanded whatever the setting is now.
  Hcompact_uncompressterme(cctx, d);
  std::atomic<bool> failed{false};
  if (lo <= hi)
    parallel_loop_for1_largegrain(*cctx, lo, hi, t_Hterme_fmaccnotr_par(*cctx, d, a, b, cb, &failed));
  // Some degrees may be complete and others half summed, so the whole destination is discarded.
  if (failed.load()) {
    hfree_terme(d);
    d = nullptr;
    return false;
  }
  d = Hterme_supzero(d);
  if (cctx->getHomog_Compact() != 0) Hcompact_compressterme(cctx, d);
  return true;
}

bool Hterme_fmaccnotr_an(t_cctx* cctx, Hterme*& d, const Hterme* a, const Hterme* b, t_Hmulcb cb) {
  return Hterme_fmacc_range(cctx, d, a, b, cb, a->degmin + b->degmin, a->degmax + b->degmax);
}

// Widens d to the degrees of the product first, since the tasks write into blocks that must exist.
bool Hterme_fmaccnotr(t_cctx* cctx, Hterme*& d, const Hterme* a, const Hterme* b, t_Hmulcb cb) {
  d = Hterme_increasesize(d, a->degmin + b->degmin, a->degmax + b->degmax);
  return Hterme_fmaccnotr_an(cctx, d, a, b, cb);
}

// Degrees past the declared maximum are refused with error 219 before anything is allocated. A
// null result with ok true means that the product vanished.
Hterme* Hmulterme(t_cctx* cctx, const Hterme* a, const Hterme* b, t_Hmulcb cb, bool* ok) {
  const int s = a->degmax + b->degmax;
  if ((uint32_t)s > g_homoginfo.degmax()) {
    zlk_runerror(cctx, 219, s);
    *ok = false;
    return nullptr;
  }
  Hterme* d = Hterme_create(a->degmin + b->degmin, s);
  *ok = Hterme_fmaccnotr_an(cctx, d, a, b, cb);
  return d;
}

namespace {
// 0 when both payloads are over the same variables, else the error reported
// (numbers 217/218 for products, 222/223 for truncated products).
bool same_variables(const Hpoly& a, const Hpoly& b, int errcount) {
  if (a.nvar != b.nvar) {
    zlk_runerror(errcount, a.nvar);
    return false;
  }
  for (int i = 0; i < a.nvar; ++i)
    if (a.var[i] != b.var[i]) {
      zlk_runerror(errcount + 1, a.var[i]->getName());
      return false;
    }
  return true;
}
}  // namespace

coef Hmulpoly(t_cctx* cctx, const Hpoly& a, const Hpoly& b) {
  if (!same_variables(a, b, 217) || !a.serie || !b.serie) return coef_zero();
  bool ok;
  Hterme* s = Hmulterme(cctx, a.serie, b.serie, Hmulcb_homog(), &ok);
  if (!s) return coef_zero();
  // The variable array is copied so that the result outlives its operands, which the caller may
  // release next.
  Hpoly r{Hvar_copy(a.var, a.nvar), s, a.nvar};
  return Hpoly_coef(r);
}

coef Hcoef_mulnotr_homog_homog(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, int) {
  coef r = Hmulpoly(cctx, coef_hpoly(*a), coef_hpoly(*b));
  Hrelease2(a, keepa, b, keepb);
  return r;
}

namespace {
void make_zero(coef* d) {
  if (d->flag == BH_HOMOG) h_freePoly(&coef_hpoly(*d));
  *d = coef_zero();
}
// The checks of a fused product into a kind-5 destination.
bool fused_operands(t_cctx* cctx, coef* d, const Hpoly& a, const Hpoly& b, int errcount) {
  // A destination of another kind is an internal error, not a reported one, because coef_hpoly
  // would misread its payload.
  if (d->flag != BH_HOMOG) zlk_iceerror(1091, "Hcoef_fmacc_homog", (int)d->flag, (int)BH_HOMOG);
  const Hpoly& dp = coef_hpoly(*d);
  if (a.nvar != b.nvar || dp.nvar != b.nvar) {
    zlk_runerror(cctx, errcount, a.nvar != b.nvar ? a.nvar : dp.nvar);
    return false;
  }
  for (int i = 0; i < a.nvar; ++i)
    if (a.var[i] != b.var[i] || a.var[i] != dp.var[i]) {
      zlk_runerror(cctx, errcount + 1, a.var[i]->getName());
      return false;
    }
  return true;
}
}  // namespace

// Adds a*b to d. A factor without a series leaves d unchanged; a refusal sets d to zero, losing
// its former value. The operands are released in each of these cases, as their flags ask.
void Hcoef_fmaccnotr_homog_homog_homog(t_cctx* cctx, coef* d, coef& a, int keepa, coef& b, int keepb, int) {
  const Hpoly &x = coef_hpoly(a), &y = coef_hpoly(b);
  bool ok = fused_operands(cctx, d, x, y, 217);
  if (ok && x.serie && y.serie) {
    // the product past the maximum degree has no tables: refused as the
    // plain product refuses it
    const int s = x.serie->degmax + y.serie->degmax;
    if ((uint32_t)s > g_homoginfo.degmax()) {
      zlk_runerror(cctx, 219, s);
      ok = false;
    } else {
      Hpoly& dp = coef_hpoly(*d);
      ok = Hterme_fmaccnotr(cctx, dp.serie, x.serie, y.serie, Hmulcb_homog());
      if (ok && !dp.serie) make_zero(d);
    }
  }
  if (!ok) make_zero(d);
  Hrelease2(&a, keepa, &b, keepb);
}

// ---- products by numbers ----

bool HmulHcoefcst(Hcoef* b, const coef* c) {
  // An empty block stays empty under any factor, so no kernel is looked up for it.
  if (!b->data) return true;
  auto cell = coef_kindrec(b->kind).Hcoef_mul_cst[c->flag];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_mul_cst, "HmulHcoefcst")) return false;
  cell(b, c);
  return true;
}

// Multiplies only the n elements starting at position first.
bool HmulHcoefcst_indice(Hcoef* b, const coef* c, int first, int n) {
  auto cell = coef_kindrec(b->kind).Hcoef_mul_cst_indice[c->flag];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_mul_cst_indice, "HmulHcoefcst_indice")) return false;
  cell(b, first, n, c);
  return true;
}

bool HmulHcoefint_indice(Hcoef* b, int k, int first, int n) {
  // The column is the block's own kind because an integer factor leaves the kind unchanged; source
  // and destination are the same range, so the product is done in place.
  auto cell = coef_kindrec(b->kind).Hcoef_mul_int_indice[b->kind];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_mul_int_indice, "HmulHcoefint_indice")) return false;
  cell(b, first, b, first, k, n);
  return true;
}

bool hmulcoef_homog_nc_indice(Hcoef* d, int dp, const Hcoef* a, int ap, const Hcoef* b, int bp, int n) {
  // The 0 stands for an empty destination, so the product kind depends on the two factors alone; d
  // is then converted to it if it differs.
  const int t = Hgetmultype(0, a->kind, b->kind);
  if (t < 0) return false;
  if (d->kind != t && !changtype_coef(d, t)) return false;
  auto cell = coef_kindrec(a->kind).Hcoef_mul_nc_indice[b->kind];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_mul_nc_indice, "hmulcoef_homog_nc_indice")) return false;
  cell(d, dp, a, ap, b, bp, n);
  return true;
}

// Stops at the first failure with the earlier blocks already multiplied, so the caller cannot keep
// the series; HmcoefC sets it to zero.
bool Hmultermecst(Hterme* s, const coef* c) {
  for (int i = 0; i < s->getlen(); ++i)
    if (!HmulHcoefcst(&s->tab[i], c)) return false;
  return true;
}

void HmcoefC(coef* a, const coef* c) {
  if (a->flag != BH_HOMOG) return;
  Hpoly& h = coef_hpoly(*a);
  // A zero factor is caught before any kernel lookup.
  if (c->flag == BH_ZERO || !h.serie || !Hmultermecst(h.serie, c)) return make_zero(a);
  // Blocks can become zero even under a nonzero factor, for instance when doubles underflow.
  h.serie = Hterme_supzero(h.serie);
  if (!h.serie) make_zero(a);
}

namespace {
// Without keep the payload moves to the result and a becomes zero, so a later release of a cannot
// free it twice. With keep the payload is duplicated, and the result can be changed without
// touching a.
coef take_homog_coef(coef* a, int keep) {
  if (!keep) {
    coef r = *a;
    *a = coef_zero();
    return r;
  }
  coef r = *a;
  coef_hpoly(r) = copyhomogene(coef_hpoly(*a));
  return r;
}
}  // namespace

coef Hcoef_mulnotr_homog_cst(t_cctx*, coef* a, int keepa, coef* c, int keepc, int) {
  coef r = take_homog_coef(a, keepa);
  HmcoefC(&r, c);
  // The number is released only now, because the product has just read it.
  dropcoef(c, keepc);
  return r;
}

// Multiplication by a number commutes, so the operands and their keep flags are exchanged
// together.
coef Hcoef_mulnotr_cst_homog(t_cctx* cctx, coef* c, int keepc, coef* a, int keepa, int par) {
  return Hcoef_mulnotr_homog_cst(cctx, a, keepa, c, keepc, par);
}

// Gives other sources access to the helper, which is local to this one.
coef Htake_homog(coef* a, int keep) { return take_homog_coef(a, keep); }
