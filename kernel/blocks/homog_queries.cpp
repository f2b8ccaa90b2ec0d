// Questions a block series answers about itself. Kinds 5 and 6 begin with the
// same header (variables, series, count), so the walks over blocks serve both.
#include "blocks/homog_queries.h"
#include "blocks/homog_expand.h"
#include "blocks/hremap.h"
#include "blocks/hterme.h"
#include "coef/bool_struct.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "series/polparith.h"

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

// The exponents of v over the non-zero monomials; nothing found when v is not
// one of the block variables (or after a run-time error of the walk).
bool Hcoef_puisminmax_coef(t_cctx*, const coef* c, const t_variable* v, int& lo, int& hi) {
  const Hpoly& h = coef_hpoly(*c);
  int p = -1;
  for (int k = 0; k < h.nvar; ++k)
    if (h.var[k] == v) p = k;
  if (p < 0) return false;
  bool found = false;
  const bool walked = Hpoly_each(h, [&](int, const uint32_t* e, const Hcoef&, int) {
    const int x = (int)e[p];
    if (x < lo) lo = x;
    if (x > hi) hi = x;
    found = true;
    return true;
  });
  return walked && found;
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

void homog_query_cells(int k) {
  t_coef_vtable& r = coef_kindrec(k);
  r.containcplx = Hcoef_containcplx_coef;
  r.getring = Hcoef_getring_coef;
  r.Pmultrmon_count = Hcoef_Pmultrmon_count;
  r.puisminmax = k == BH_HOMOG ? Hcoef_puisminmax_coef : HDAL_puisminmax_coef;
  // a dense polynomial and a block series are never the same coefficient
  r.cmpeq[BH_POLP] = egal_t_coef_default;
  coef_kindrec(BH_POLP).cmpeq[k] = egal_t_coef_default;
  // kind 6 has no conjugation of its own, through which these parts go
  if (k == BH_HOMOG) {
    r.real = pol_real_coef;
    r.imag = pol_imag_coef;
  }
}
