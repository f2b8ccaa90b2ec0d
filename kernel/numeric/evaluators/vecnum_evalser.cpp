// Series and numbers evaluated at the points of numerical vectors. Long
// vectors of series without homogeneous variables go to the compiled
// evaluator, one per range of points on the scheduler's tasks; the others are
// evaluated on whole vectors by the row entries of the vector records. The
// binding list is always the callee's: it is freed on every road.
#include <cstdint>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/common/common.h"
#include "numbers/mp/mp.h"
#include "numbers/modes/modes.h"
#include "numeric/evaluators/evaluators.h"
#include "numeric/evaluators/poleval_container.h"
#include "numeric/vectors/vecnum_coef.h"
#include "numeric/evaluators/vecnum_evalser.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumzq.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/recpoly.h"
#include "series/fractions/fractions.h"
#include "series/values/values.h"
#include "series/eval/eval.h"
#include "series/calculus/calculus.h"
#include "series/angles/angles.h"

namespace {

short ratflag() { return t_vecnumratmp::getregisteredflag(); }
short zratflag() { return t_vecnumzratmp::getregisteredflag(); }
bool isexactflag(short f) { return f == ratflag() || f == zratflag(); }
bool iscplxflag(short f) { return idflag_iscplxvec(f) || f == zratflag(); }
const t_vecnum* vec(const list_vartabnum* l) { return static_cast<const t_vecnum*>(l->vector); }

// exp(i (a x + b)) on the vector, for the exponential of argument a and
// phase b; null after an error. The converted copies are the operations' to
// release.
t_vecnum* angular_vector(t_cctx* ctx, const t_vardepang* dep, t_vecnum* x) {
  dettabnum r = tabnum_multiplication_coef(x, 0, modenum_convertcopy(ctx, dep->argument), 1);
  if (!r.vector) return nullptr;
  r = tabnum_addition_coef(r.vector, r.flag, modenum_convertcopy(ctx, dep->phase), 1);
  if (!r.vector) return nullptr;
  return zlk_vecnum_expi(r.vector, r.flag);
}

}  // namespace

int cree_list_vartabnum_serie(t_cctx* ctx, const t_serie* s, list_vartabnum** l, const t_variable** first) {
  list_vartabnum* out = nullptr;
  list_vartabnum** tail = &out;
  int missing = 0;
  *first = nullptr;
  for (const list_variable* lv = s->getdescripteur()->getlistvar_const(); lv; lv = lv->next) {
    t_variable* V = lv->variable;
    const t_vardepang* dep = V->getdepang();
    bool matched = false;
    for (list_vartabnum* u = *l; u && !zlk_errorflag(); u = u->next) {
      const int kind = varval_bindkind(V, u->variable);
      if (kind < 0) continue;
      if (matched) {
        zlk_runerror(184, u->variable->getName(), V->getName());
        break;
      }
      matched = true;
      if (kind == 2 && varang_refuse_evaluation(ctx, V)) break;
      auto* x = static_cast<t_vecnum*>(u->vector);
      t_idcommon* v = kind == 0 ? x->Vcopy() : kind == 1 ? x->Vconj(ctx, 0) : angular_vector(ctx, dep, x);
      if (!v) continue;
      *tail = cree_list_vartabnum(V, 1, v, nullptr);
      tail = &(*tail)->next;
    }
    if (!matched && !missing++) *first = V;
  }
  delete_list_vartabnum(*l);
  *l = out;
  return missing;
}

namespace {

// One range of points of the compiled road: its own series copy, evaluator
// and point vector; it writes only its own elements of the result.
class t_loop_evalcoef_tabnumfast : public t_parallelloop_range<t_loop_evalcoef_tabnumfast, unsigned int> {
 public:
  t_loop_evalcoef_tabnumfast(t_cctx& parent, const t_serie* s, const list_vartabnum* l, t_vecnum* result)
      : t_parallelloop_range(parent), m_serie(s), m_list(l), m_result(result) {}
  void runcctx(unsigned first, unsigned last, t_cctx& cctx);

 private:
  const t_serie* m_serie;
  const list_vartabnum* m_list;
  t_vecnum* m_result;
};

void t_loop_evalcoef_tabnumfast::runcctx(unsigned first, unsigned last, t_cctx& cctx) {
  const short f = m_result->getFlag();
  const t_vecnum_vtable& rec = g_zlk_vecnum_vtable[f];
  t_poleval* e = t_poleval::allocatebestpoleval(&cctx);
  if (!e) return;
  auto** series = new t_idcommon*[1];
  series[0] = m_serie->Vcopy();
  const int nvar = m_serie->getcountvar();
  int w = 0;
  if (e->Vissupported_multiplepoint() && !e->Vinit_multiplepoint(&cctx, nullptr, series, f, w)) {
    delete e;
    return;
  }
  if (w < 2) {
    t_vecnum* p = e->Vinit(&cctx, 1, nullptr, series, f) ? rec.new_vecnum(nullptr, (uint64_t)nvar) : nullptr;
    for (unsigned k = first; p && k <= last && !zlk_errorflag(); ++k) {
      int c = 0;
      for (const list_vartabnum* b = m_list; b; b = b->next, ++c) rec.copy_data1[vec(b)->getFlag()](p, c, vec(b), k);
      e->Veval(&cctx, 0, p);
      coef v = e->Vgeteval(&cctx, 0);
      zlk_vecnum_coef2data(m_result, k, v);
      annulcoef(&v);
    }
    if (p) p->Vdelete();
  } else {
    // batches of w points, variable-major: element c*f + i is variable c of point s + i
    t_vecnum* b = rec.new_vecnum(nullptr, 0);
    if (b && b->Vreset((uint64_t)w * (uint64_t)nvar, 1, w)) {
      for (unsigned s = first; s <= last && !zlk_errorflag(); s += (unsigned)w) {
        const unsigned n = std::min((unsigned)w, last - s + 1);
        int c = 0;
        for (const list_vartabnum* l = m_list; l; l = l->next, ++c)
          for (unsigned i = 0; i < n; ++i) rec.copy_data1[vec(l)->getFlag()](b, (uint64_t)c * n + i, vec(l), s + i);
        e->Veval_multiplepoint(&cctx, b, (int)n);
        for (unsigned j = 0; j < n; ++j) {
          coef v = e->Vgeteval_multiplepoint(&cctx, (int)j);
          zlk_vecnum_coef2data(m_result, s + j, v);
          annulcoef(&v);
        }
        if (last - s < (unsigned)w) break;
      }
    }
    if (b) b->Vdelete();
  }
  delete e;
}

}  // namespace

t_idcommon* evalcoef_tabnumfast(t_cctx* ctx, t_serie* s, list_vartabnum* l, short r) {
  // the exact vectors keep the exact family; any other request works in the
  // vectors of the mode
  const bool exact = isexactflag(r);
  short k = exact ? ratflag() : modenum_gettabnumreel(ctx);
  const t_variable* first = nullptr;
  if (cree_list_vartabnum_serie(ctx, s, &l, &first) > 0) zlk_runerror(185, first->getName());
  const uint32_t n = !zlk_errorflag() && l ? vec(l)->getSize() : 0;
  if (!zlk_errorflag()) {
    for (const list_vartabnum* b = l; b; b = b->next) {
      if (iscplxflag(vec(b)->getFlag())) k = exact ? zratflag() : vec(b)->getFlag();
      if (vec(b)->getSize() != n) zlk_runerror(114);
    }
    if (!zlk_errorflag() && coef_rec(s->getcoef()).containcplx(&s->getcoef()))
      k = exact ? zratflag() : modenum_gettabnumcompl(ctx);
  }
  for (list_vartabnum* b = l; b && !zlk_errorflag(); b = b->next) {
    const short f = vec(b)->getFlag();
    // the exact family reads its rational vectors as they are
    if (iscplxflag(f) || f == k || (exact && f == ratflag())) continue;
    t_vecnum* c = g_zlk_vecnum_vtable[k].modenum_convertcopy[f](vec(b));
    if (!c) break;
    if (b->owner) b->vector->Vdelete();
    b->vector = c;
    b->owner = 1;
  }
  t_idcommon* result = nullptr;
  if (!zlk_errorflag()) {
    // the compiled form has no fractions: those go cell by cell
    const bool fractions = cdiv_anymade() && cdiv_holdsfraction(s->getcoef());
    const bool compiled = n > 500 && !s->haveBH() && ctx->getModenum() != NUMFPMP && !exact && !fractions;
    if (compiled) {
      t_vecnum* v = g_zlk_vecnum_vtable[k].new_vecnum(nullptr, n);
      t_loop_evalcoef_tabnumfast body(*ctx, s, l, v);
      parallel_loop_for_range_Ngrain(*ctx, parallel_grain_share(n, 30u), 0u, n - 1, body);
      result = v;
    } else {
      result = g_zlk_vecnum_vtable[vec(l)->getFlag()].evalcoef_vecnum(ctx, s->getcoef(), l);
    }
  }
  if (zlk_errorflag() && result) {
    result->Vdelete();
    result = nullptr;
  }
  if (result && iscplxflag(result->getFlag()) && !iscplxflag(r)) result = result->Vreal(ctx, 1);
  delete_list_vartabnum(l);
  return result;
}

namespace {

t_idcommon* evaltabnum(t_cctx* ctx, coef* c, int owned, list_vartabnum* l, int real) {
  short t = real ? modenum_gettabnumreel(ctx) : modenum_gettabnumcompl(ctx);
  const t_eModeNum mode = ctx->getModenum();
  // exact numbers over rational vectors stay exact, Gaussian ones included
  if (mode == NUMRATMP && l && zlk_coef_isringQI(c)) {
    bool rational = true;
    for (const list_vartabnum* b = l; b; b = b->next) rational = rational && vec(b)->getFlag() == ratflag();
    if (rational) t = zlk_coef_isringQ(c) ? ratflag() : zratflag();
  }
  const uint32_t n = l ? vec(l)->getSize() : 0;
  coef v = owned ? *c : copycoef(*c);
  if (owned) *c = coef_zero();
  if (mode != NUMDBL && mode != NUMQUAD) {
    if (t == IDF_VECDBL || t == IDF_VECZDBL) modenum_convert(NUMDBL, &v);
    else if (t == IDF_VECQUAD || t == IDF_VECZQUAD) modenum_convert(NUMQUAD, &v);
  }
  if (!zlk_iszero(v) && zlk_coef_idflag(v) != IDF_CONSTANTE) {
    t_serie* s = cree_serie("", v);
    t_idcommon* r = evalcoef_tabnumfast(ctx, s, l, t);
    s->Vdelete();
    return r;
  }
  // a number: n copies of it (its real part for a real result)
  delete_list_vartabnum(l);
  if (coef_rec(v).iscplx(&v) && !iscplxflag(t)) v = coef_real(ctx, v, 1);
  t_vecnum* r = zlk_errorflag() ? nullptr : g_zlk_vecnum_vtable[t].new_vecnum(nullptr, n);
  for (uint32_t i = 0; r && i < n && !zlk_errorflag(); ++i) zlk_vecnum_coef2data(r, i, v);
  annulcoef(&v);
  if (zlk_errorflag() && r) r->Vdelete(), r = nullptr;
  return r;
}

}  // namespace

void vecnum_evalser_register() { zlk_serie_setevaltabnum(evaltabnum); }
