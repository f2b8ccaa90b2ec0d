// Coefficient and exponent tables of Fourier blocks: a block exported as the
// vector (or array) of its elements in index order and one vector of doubles
// per variable holding each element's exponent, and a block of the declared
// box imported from a vector or an array of numbers.
#include "numeric/arrays/tableau_cftabexp.h"
#include <cstring>
#include "blocks/core/core.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/interp/arbreid.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumdbl.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

namespace {

// The exponent array over count variables, each a vector of n doubles.
t_tableau* exponents(uint32_t count, uint32_t n) {
  t_tableau* t = creeinit_tab((int32_t)count);
  for (uint32_t j = 0; j < count; ++j) init_elt_tab_idc(t, cree_tabnum_reel(nullptr, n, nullptr), (int32_t)j);
  return t;
}

// Element kinds a numerical vector holds as the block does, byte for byte.
bool rawkind(int k) { return k == BH_DBL || k == BH_ZDBL || k == BH_QUAD || k == BH_ZQUAD; }

t_vecnum* vector_of(int kind, uint32_t n) {
  switch (kind) {
    case BH_DBL: return cree_tabnum_reel(nullptr, n, nullptr);
    case BH_ZDBL: return cree_tabnum_compl(nullptr, n, nullptr);
    case BH_QUAD: return cree_tabnum_quad(nullptr, n, nullptr);
    default: return cree_tabnum_zquad(nullptr, n, nullptr);
  }
}

}  // namespace

bool cf_tabexpis(t_cctx*, const coef* c, t_idcommon*& coefs, t_idcommon*& exps) {
  coefs = exps = nullptr;
  if (zlk_iszero(*c)) {
    coefs = cree_tabnum_reel(nullptr, 1, nullptr);
    if (const fourvardeg* d = cf_getvardeg()) exps = exponents(d->count, 1);
    return true;
  }
  if (c->flag != BH_FOURIER) {
    zlk_runerror(186);
    return false;
  }
  const fourcoef& f = coef_cf(*c);
  const fourvardeg* d = f.descr;
  const Hcoef* b = f.block;
  const uint32_t n = (uint32_t)b->count;
  if (rawkind(b->kind)) {
    t_vecnum* v = vector_of(b->kind, n);
    memcpy(const_cast<void*>(v->getData()), b->data, (size_t)n * g_BHSize[b->kind]);
    coefs = v;
  } else {
    t_tableau* t = creeinit_tab((int32_t)n);
    for (uint32_t i = 0; i < n; ++i) init_elt_tab_coef(t, Hextractcopy(b, (int)i), t->getelt((int32_t)i));
    coefs = t;
  }
  t_tableau* e = exponents(d->count, n);
  // variable v: lower..upper, each repeated by the later variables' box
  for (uint32_t v = 0; v < d->count; ++v) {
    uint32_t r = 1;
    for (uint32_t w = v + 1; w < d->count; ++w) r *= (uint32_t)(d->upper[w] - d->lower[w] + 1);
    auto* x = static_cast<t_vecnumdbl*>(e->getid((int32_t)v));
    uint32_t i = 0;
    while (i < n)
      for (int32_t deg = d->lower[v]; deg <= d->upper[v] && i < n; ++deg)
        for (uint32_t k = 0; k < r && i < n; ++k) x->get(i++) = deg;
  }
  exps = e;
  return true;
}

coef cf_invtabexp_tabnum(t_idcommon* vector, int owned) {
  coef r = coef_zero();
  const fourvardeg* d = cf_getvardeg();
  auto* v = static_cast<t_vecnum*>(vector);
  if (!d) {
    zlk_runerror(405);
  } else if (!v || (int64_t)v->getSize() != fvd_getsize64(d)) {
    zlk_runerror(406, fvd_getsize(d));
  } else if (!rawkind(v->VgeteBHType())) {
    zlk_runerror(473, "cf_invtabexp_tabnum");
  } else {
    fourcoef f = cf_cree(d);
    if (cf_fill(&f, v->VgeteBHType())) {
      memcpy(f.block->data, v->getData(), (size_t)f.block->count * g_BHSize[f.block->kind]);
      r = cf_coef(f);
    } else {
      cf_delete(f);
    }
  }
  if (owned && vector) vector->Vdelete();
  return r;
}

coef cf_invtabexp_tab(t_cctx* ctx, t_idcommon* array) {
  const fourvardeg* d = cf_getvardeg();
  auto* t = static_cast<t_tableau*>(array);
  if (!d) return zlk_runerror(405), coef_zero();
  if ((int64_t)t->getSize() != fvd_getsize64(d)) return zlk_runerror(406, fvd_getsize(d)), coef_zero();
  fourcoef f = cf_cree(d);
  for (int32_t i = 0; i < t->getSize() && !ctx->haveError(); ++i) {
    list_elt_tab* elt = t->getelt(i);
    const t_idcommon* id = elt->getData();
    if (!id || id->getFlag() != IDF_CONSTANTE) {
      zlk_runerror(407);
      break;
    }
    coef v = valeur_id_tabcopy(ctx, elt);
    if (zlk_iszero(v)) continue;
    if (f.block->kind == 0 && !cf_fill(&f, v.flag)) {
      annulcoef(&v);
      break;
    }
    if (!Hbloc_affectcoef(f.block, i, &v)) break;
  }
  // nothing assigned: no element kind, the value is zero
  if (f.block->kind == 0) return cf_delete(f), coef_zero();
  return cf_coef(f);
}
