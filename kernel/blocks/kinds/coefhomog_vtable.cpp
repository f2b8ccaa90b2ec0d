// Kind 5 in the coefficient table and the representation mode "POLH": sums
// and products of block series, with dense recursive polynomials over the other
// variables holding them as coefficients, and their printed form.
#include "blocks/forms/haffiche.h"
#include "blocks/kinds/kinds.h"
#include "blocks/core/hadd.h"
#include "blocks/forms/hcoef_openmath.h"
#include "blocks/homog/hconj.h"
#include "blocks/homog/hdiv.h"
#include "blocks/core/hmul.h"
#include "blocks/homog/homog_expand.h"
#include "blocks/homog/homog_queries.h"
#include "blocks/core/hterme.h"
#include "series/recpoly/recpoly.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "output/affiche.h"
#include "runtime/objects/objects.h"
#include "series/arith/arith.h"
#include "series/products/products.h"

namespace {

// Representation mode 4: series are block series over the homogeneous
// variables, inside dense recursive polynomials over the others.
class t_modepolh : public t_mode {
 public:
  t_modepolh() : t_mode(ZLK_MODE_POLH, BH_HOMOG) {}
  int VgetCoefFlag(const t_cctx*) const override { return BH_POLP; }
};

// A dense polynomial holds a block series as one of its coefficients, unless
// its variable is one of the block's: then the block joins it in dense form
// (TODENSE of kind 5 or 6; both payloads begin with the variables, the series
// and their count).
template <auto TODENSE, auto CONS, auto DENSE, class... X>
coef polp_homog(t_cctx* ctx, coef* P, int kp, coef* h, int kh, X... x) {
  if (!Hpoly_dependon(coef_hpoly(*h), coef2polp(*P).getvar())) return CONS(ctx, P, kp, h, kh, x...);
  coef d = TODENSE(*h);
  dropcoef(h, kh);
  if (zlk_errorflag()) {
    dropcoef(P, kp);
    return coef_zero();
  }
  return DENSE(ctx, P, kp, &d, 0, x...);
}
template <auto TODENSE, auto CONS, auto DENSE, class... X>
coef homog_polp(t_cctx* ctx, coef* h, int kh, coef* P, int kp, X... x) {
  if (!Hpoly_dependon(coef_hpoly(*h), coef2polp(*P).getvar())) return CONS(ctx, h, kh, P, kp, x...);
  coef d = TODENSE(*h);
  dropcoef(h, kh);
  if (zlk_errorflag()) {
    dropcoef(P, kp);
    return coef_zero();
  }
  return DENSE(ctx, &d, 0, P, kp, x...);
}

// The sums and products of dense polynomials with block series of kind k.
template <auto TODENSE>
void polp_cells(int k) {
  t_coef_vtable& h = coef_kindrec(k);
  t_coef_vtable& p = coef_kindrec(BH_POLP);
  p.add[k] = polp_homog<TODENSE, Paddpolpcons, Paddpolppolp, int>;
  h.add[BH_POLP] = homog_polp<TODENSE, Paddconspolp, Paddpolppolp, int>;
  p.mulnotr[k] = polp_homog<TODENSE, Pmulpolpcons, Pmulpolppolp, int>;
  h.mulnotr[BH_POLP] = homog_polp<TODENSE, Pmulconspolp, Pmulpolppolp, int>;
  p.multr[k] = polp_homog<TODENSE, Pmultrpolpcons, Pmultrpolppolp, const t_troncworkstack*, int>;
  h.multr[BH_POLP] = homog_polp<TODENSE, Pmultrconspolp, Pmultrpolppolp, const t_troncworkstack*, int>;
  p.multrmon[k] = polp_homog<TODENSE, Pmultrmonpolpcons, Mmultrcoef_polp_polp, const troncmon*, int>;
  h.multrmon[BH_POLP] = homog_polp<TODENSE, Pmultrmonconspolp, Mmultrcoef_polp_polp, const troncmon*, int>;
}
coef hdal_todense(const coef& c) { return HDAL2plein(coef2type<HDALcoef>(c)); }

}  // namespace

void Hcoef_substvar_coef(t_cctx*, coef* c, couple const* list) {
  Hpoly& h = coef_hpoly(*c);
  for (int k = 0; k < h.nvar; ++k)
    for (const couple* l = list; l; l = l->next)
      if (h.var[k] == l->var1) {
        h.var[k] = l->var2;
        break;
      }
}

void coefhomog_vtable_init() {
  static t_modepolh s_mode;
  if (t_cctx* ctx = t_cctx::getLocalCctx()) ctx->registerMode(&s_mode);
  t_coef_vtable& h = coef_kindrec(BH_HOMOG);
  h.name = "HPOLY";
  // a block series under a dense polynomial in other variables is one of its
  // coefficients
  polp_cells<homogenetoplein>(BH_HOMOG);
  h.add[BH_HOMOG] = Haddpoly;
  h.mulnotr[BH_HOMOG] = Hcoef_mulnotr_homog_homog;
  h.multr[BH_HOMOG] = Hcoef_multr_homog_homog;
  h.multrmon[BH_HOMOG] = Hcoef_multrmon_homog_homog;
  h.fmaccnotr.set(BH_HOMOG, BH_HOMOG, Hcoef_fmaccnotr_homog_homog_homog);
  h.fmacctr.set(BH_HOMOG, BH_HOMOG, Hcoef_fmacctr_homog_homog_homog);
  h.sortie_dist = haffiche_sortie_dist;
  h.aff_fact_coef = haffiche_aff_fact;
  h.export_openmath = Hcoef_export_openmath;
  h.substvar = Hcoef_substvar_coef;
  h.conj = Hconjugue;
  hdiv_cells(h);
  homog_query_cells(BH_HOMOG);
}

namespace {
coef homog_copy(coef c) {
  coef_hpoly(c) = copyhomogene(coef_hpoly(c));
  return c;
}
void homog_delete(coef* c) { h_freePoly(&coef_hpoly(*c)); }
void homog_own(t_coef_vtable& r) {
  r.copycoef = homog_copy;
  r.deletecoef = homog_delete;
}
void homog_row(t_coef_vtable& r, int k) { r.division[k] = homog_div_coef; }
// A number kind meets homogeneous blocks in both directions; a block divided
// by a number is the product by its inverse, its Euclidean division leaves no
// remainder.
void homog_number(int a, t_coefnum_nature) {
  if (a == 0) return;  // the zero kind has cells of its own
  coef_vtable_meetnumber(a, BH_HOMOG,
                         {.add = {Hcoef_add_cst_homog, Hcoef_add_homog_cst},
                          .mulnotr = {Hcoef_mulnotr_cst_homog, Hcoef_mulnotr_homog_cst},
                          .multr = {Hcoef_multr_cst_homog, Hcoef_multr_homog_cst},
                          .multrmon = {Hcoef_multrmon_cst_homog, Hcoef_multrmon_homog_cst},
                          .division = {.kindfirst = Hcoef_div_cstcoef},
                          .division_euclid = {.kindfirst = Hcoef_division_euclid_homog_cst}});
}
}  // namespace

void homog_cells_register() {
  coef_vtable_register_kindcells({.kind = BH_HOMOG, .own = homog_own, .row = homog_row, .number = homog_number});
  zlk_register_coef_toblocks(zlk_homog_coef);
}

void hdal_polp_cells() { polp_cells<hdal_todense>(BH_HDAL); }
