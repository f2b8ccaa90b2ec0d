// Questions a block series answers about itself. Kinds 5 and 6 begin with the
// same header (variables, series, count), so the walks over blocks serve both.
#include "blocks/homog/homog_queries.h"
#include "blocks/core/hmul2bloc.h"
#include "blocks/homog/hconj.h"
#include "blocks/homog/homog_expand.h"
#include "blocks/homog/hremap.h"
#include "blocks/core/hterme.h"
#include "coef/bool_struct.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/errors/errors.h"
#include "series/arith/arith.h"

namespace {
template <class F>
void each_block(const coef& c, F f) {
  const Hterme* s = coef_hpoly(c).serie;
  if (s)
    for (int i = 0; i < s->getlen(); ++i) f(s->tab[i]);
}
}  // namespace

// Complexity is a property of the element kind: its test needs no value.
int Hcoef_containcplx_coef(const coef* c) {
  int found = 0;
  each_block(*c, [&](const Hcoef& b) {
    if (!found && b.kind != 0 && coef_kindrec(b.kind).iscplx(nullptr)) found = 1;
  });
  return found;
}

void Hcoef_getring_coef(const coef* c, bool* kinds) {
  each_block(*c, [&](const Hcoef& b) { kinds[b.data ? b.kind : 0] = true; });
}

// The count of non-zero numbers; a block series is one coefficient to the
// monomial truncation, which never reaches inside it.
unsigned long long Hcoef_Pmultrmon_count(const coef* c, const troncmon*, bool& reached) {
  reached = false;
  return coeffs_count_Han(coef_hpoly(*c).serie);
}

// The exponents of v over the non-zero monomials, block by block; nothing
// found when v is not one of the block variables (or after a run-time error).
bool Hcoef_puisminmax_coef(t_cctx*, const coef* c, const t_variable* v, int& lo, int& hi) {
  return HMin_Max_Polynome(&lo, &hi, &coef_hpoly(*c), v) == 1 && !zlk_errorflag();
}

// The class tables of a d'Alembert series hold no exponents: its recursive
// form answers.
bool HDAL_puisminmax_coef(t_cctx* ctx, const coef* c, const t_variable* v, int& lo, int& hi) {
  coef r = HDAL2cr(coef2type<HDALcoef>(*c));
  if (zlk_iszero(r)) return false;
  const bool found = coef_rec(r).puisminmax(ctx, &r, v, lo, hi);
  annulcoef(&r);
  return found;
}

// Each block's element kind folds its denominators into the accumulator; a
// kind with no denominators to fold has no cell and stops the walk.
void zlk_BH_ppcm_denominateur(t_cctx* ctx, coef* lcm, const Hterme* s) {
  // the folds keep the multiple in a GMP integer
  if (lcm->flag != BH_INTMP) return zlk_runerror(473, "zlk_BH_ppcm_denominateur");
  for (int i = 0; s && i < s->getlen(); ++i) {
    const Hcoef& b = s->tab[i];
    auto cell = coef_kindrec(b.kind).Hcoef_ppcm_denominateur;
    if (!Hcell_ready(cell, coefvtable_default_Hcoef_ppcm_denominateur, "zlk_BH_ppcm_denominateur")) return;
    cell(ctx, lcm, &b);
  }
}
void Hcoef_ppcm_denominateur_coef(t_cctx* ctx, coef* lcm, const coef* c) {
  zlk_BH_ppcm_denominateur(ctx, lcm, coef_hpoly(*c).serie);
}

namespace {
// The variables, the header and every block's own statistics.
void homog_statcoef(coef const* c, t_statcount* n1, t_statcount* n2, t_statcount*, t_statcount* bytes) {
  const Hpoly& h = coef2type<Hpoly>(*c);  // the d'Alembert header starts alike
  *bytes += 8 * (t_statcount)h.nvar + 16;
  if (h.serie)
    for (int i = 0; i < h.serie->getlen(); ++i) {
      const Hcoef* b = &h.serie->tab[i];
      coef_kindrec(b->kind).Hcoef_stat(b, n1, n2, bytes);
    }
}
}  // namespace

namespace {
int homog_egal(coef const* a, coef const* b) { return egal_t_homog(coef2type<Hpoly>(*a), coef2type<Hpoly>(*b)); }
int hdal_egal(coef const* a, coef const* b) { return egal_t_hdal(coef2type<HDALcoef>(*a), coef2type<HDALcoef>(*b)); }
}  // namespace

void homog_query_cells(int k) {
  t_coef_vtable& r = coef_kindrec(k);
  r.egal = k == BH_HOMOG ? homog_egal : hdal_egal;
  r.egal_other = egal_t_coef_default;  // a block series equals no other kind
  r.foreach_cmtabanstat = homog_statcoef;
  r.containcplx = Hcoef_containcplx_coef;
  r.getring = Hcoef_getring_coef;
  r.Pmultrmon_count = Hcoef_Pmultrmon_count;
  r.puisminmax = k == BH_HOMOG ? Hcoef_puisminmax_coef : HDAL_puisminmax_coef;
  r.ppcm_denominateur = Hcoef_ppcm_denominateur_coef;
  // a dense polynomial and a block series are never the same coefficient
  r.cmpeq[BH_POLP] = egal_t_coef_default;
  coef_kindrec(BH_POLP).cmpeq[k] = egal_t_coef_default;
  // the parts of kind 6 go through its own conjugate (the table's conj of
  // kind 6 stays empty)
  r.real = k == BH_HOMOG ? pol_real_coef : HDAL_real_coef;
  r.imag = k == BH_HOMOG ? pol_imag_coef : HDAL_imag_coef;
}
