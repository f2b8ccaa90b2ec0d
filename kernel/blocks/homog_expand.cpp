#include "blocks/homog_expand.h"
#include "blocks/blocks_startup.h"
#include "blocks/hterme.h"
#include "blocks/homoginfo.h"
#include "blocks/hdal_state.h"
#include "blocks/blocks.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/cctx.h"
#include "runtime/varzelk.h"
#include "runtime/zlk_error.h"
#include "series/polplein.h"
#include "series/polynome.h"
#include "series/serie.h"
#include "series/exponents.h"

namespace {

// The sum of the blocks of s over nvar variables expanded into monomials of
// kind target under the current context, the exponent table of each degree d
// given by table(d) (null after an error); zero after an error.
template <class T>
coef expand_terme(const Hterme* s, int nvar, t_variable** var, char target, const char* caller, T table) {
  if (!s) return coef_zero();
  // the tables rank the monomials of the declared variables: a series over
  // another count of variables has no table to be read with
  if (nvar != g_homoginfo.nvar()) {
    zlk_runerror(215, nvar);
    return coef_zero();
  }
  coef sum = coef_zero();
  for (int k = 0; k < s->getlen(); ++k) {
    const Hcoef& b = s->tab[k];
    if (!b.data) continue;
    const t_homogtabexp_base* t = table(s->degmin + k);
    if (!t) break;
    auto cell = coef_kindrec(b.kind).Hcoef_2modes[b.compact][t->get_size_storage()];
    if (!Hcell_ready(cell, coefvtable_default_Hcoef_2modes, caller)) break;
    coef p = cell(target, nvar, &b, var, t);
    if (zlk_errorflag()) {
      annulcoef(&p);
      break;
    }
    sum = addcoef(sum, p);
  }
  if (zlk_errorflag()) annulcoef(&sum);
  return sum;
}
coef expand(const Hpoly& h, char target, const char* caller) {
  return expand_terme(h.serie, h.nvar, h.var, target, caller, [](int d) -> const t_homogtabexp_base* {
    return g_homoginfo.Hrequest_tab_exp(d) ? g_homoginfo.Hgettabexpb(d) : nullptr;
  });
}

// Under a private copy of the current context in representation mode `mode`.
template <class F>
coef in_mode(int mode, F f) {
  t_cctx local;
  local.pushandcopyLocalCctx(t_cctx::getLocalCctx());
  local.setMode(mode);
  coef r = f();
  local.popLocalCctx();
  return r;
}

}  // namespace

coef homogenetopl(coef* c) {
  coef r = expand(coef_hpoly(*c), (char)mode_getcoefflag(nullptr), "homogenetopl");
  if (zlk_errorflag()) return coef_zero();
  annulcoef(c);
  return zlk_iszero(r) ? r : supzero(r);
}

coef homogene_expanded(const coef& c) {
  coef r = expand(coef_hpoly(c), (char)mode_getcoefflag(nullptr), "homogene_expanded");
  if (zlk_errorflag()) return coef_zero();
  return zlk_iszero(r) ? r : supzero(r);
}

coef homogenetocr(const coef& c) {
  return in_mode(ZLK_MODE_POLY, [&] { return expand(coef_hpoly(c), BH_POLY, "homogenetocr"); });
}

void changcoef_plein(coef* c) {
  switch (c->flag) {
    case BH_POLY:
      for (terme* t = coef2poly(*c).getrootterm(); t && !zlk_errorflag(); t = t->next) changcoef_plein(&t->c);
      return;
    case BH_POLP: {
      polplein& p = coef2polp(*c);
      for (int d : zlk_degrees(p.getdegreemin(), p.getdegreemax(), zlk_degrees::until_error)) changcoef_plein(p.getcoef(d));
      return;
    }
    case BH_HOMOG: {
      coef r = homogenetopl(c);
      if (!zlk_errorflag()) *c = r;
      return;
    }
    default: return;
  }
}

namespace {
// invhomogene(s): the series back in recursive form, its descriptor rebuilt
// without homogeneous variables.
void invhomog_serie(t_cctx* cctx, t_serie* s) {
  coef c = s->movecoef(1);
  changcoef_plein(&c);
  if (!zlk_errorflag() && cctx->getMode() == ZLK_MODE_POLY) pleintocreu(&c, 0);
  s->set(cctx, c);
}

// The recursive forms of a kind-5 value that the representation conversions
// ask for; the value stays its owner's.
coef homog_tosparse(coef c) { return homogenetocr(c); }
coef homog_todense(coef c) { return homogenetoplein(c); }
}  // namespace

coef homogenetoplein(const coef& c) {
  return in_mode(ZLK_MODE_POLP, [&] {
    coef copy = copycoef(c);
    coef r = homogenetopl(&copy);
    if (zlk_errorflag()) annulcoef(&copy);
    return r;
  });
}

coef HDAL2modes(const HDALcoef& h, char target) {
  return expand_terme(h.serie, h.nvar, h.var, target, "HDAL2modes", [&](int d) -> const t_homogtabexp_base* {
    const t_homogtabexp_base* t = HDALrequest_tab_exp(d, h.altsum, h.parity);
    // a block of a class without monomials cannot exist: the declarations
    // changed under the value
    if (!t) zlk_runerror(441);
    return t;
  });
}
coef HDAL2cr(const HDALcoef& h) { return in_mode(ZLK_MODE_POLY, [&] { return HDAL2modes(h, BH_POLY); }); }
coef HDAL2plein(const HDALcoef& h) { return in_mode(ZLK_MODE_POLP, [&] { return HDAL2modes(h, BH_POLP); }); }

void HDALinv(coef* c) {
  switch (c->flag) {
    case BH_POLP: {
      polplein& p = coef2polp(*c);
      for (int d : zlk_degrees(p.getdegreemin(), p.getdegreemax(), zlk_degrees::until_error)) HDALinv(p.getcoef(d));
      return;
    }
    case BH_POLY:
      for (terme* t = coef2poly(*c).getrootterm(); t && !zlk_errorflag(); t = t->next) HDALinv(&t->c);
      return;
    case BH_HDAL: break;
    default: return;
  }
  const HDALcoef& h = coef2type<HDALcoef>(*c);
  coef r;
  switch (const int m = t_cctx::getLocalCctx()->getMode()) {
    case ZLK_MODE_POLY: r = HDAL2cr(h); break;
    case ZLK_MODE_POLP:
    case ZLK_MODE_POLH:
      // expanded densely, then into homogeneous blocks: monomials are not
      // multiplied as blocks
      r = HDAL2plein(h);
      if (m == ZLK_MODE_POLH && !zlk_errorflag()) zlk_homog_coef(&r);
      break;
    default:
      // the numeric polynomial modes hold no blocks: the value stays as it is
      return zlk_runerror(473, "HDALinv");
  }
  if (zlk_errorflag()) return annulcoef(&r), void();
  annulcoef(c);
  *c = r;
}

void homog_expand_cells(t_coef_vtable& r) {
  r.pleintocreu = homog_tosparse;
  r.creutoplein = homog_todense;
}

void homog_expand_register() { zlk_serie_setinvhomogene(invhomog_serie); }
