// Printing entries of the rational-fraction kind: the numerator over the
// denominator through the context's renderer; a fraction over 1 prints as its
// numerator.
#include "coef/bool_struct.h"
#include "coef/coefvtable.h"
#include "output/affiche.h"
#include "output/output_startup.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "series/fractions/fractions.h"

namespace {
// A denominator equal to 1 hands the call to the numerator with its arguments unchanged, so x/1
// prints exactly as x does.
int aff_fact(t_cctx* ctx, FILE* f, const coef* c, bool b1, bool first, bool paren, int level, bool& printed) {
  const coef &n = cdiv_num(coef2div(*c)), &d = cdiv_den(coef2div(*c));
  if (egal_t_coef(d, *ctx->get1())) return coef_rec(n).aff_fact_coef(ctx, f, &n, b1, first, paren, level, printed);
  t_render* r = zlk_cctx_getrender(ctx, f);
  // in plain text each part of several terms goes between parentheses
  const bool plain = r->getkind() == 0;
  r->Vfrac_begin();
  // The second argument is true so that a numerator of 1 is still written: 1/d needs its digit.
  coef_rec(n).aff_fact_coef(ctx, f, &n, true, first, plain, level, printed);
  r->Vfrac_sep();
  coef_rec(d).aff_fact_coef(ctx, f, &d, true, true, plain, level, printed);
  r->Vfrac_end();
  // Both parts wrote to this flag, so it is set last: the fraction counts as written digits and a
  // following monomial gets its product sign.
  printed = true;
  return 0;
}

int sortie_dist(t_cctx* ctx, FILE* f, const coef* c, list_sortie* monomial, list_sortie* other, int first) {
  const coef &n = cdiv_num(coef2div(*c)), &d = cdiv_den(coef2div(*c));
  if (egal_t_coef(d, *t_cctx::getLocalCctx()->get1())) return sortie_dist(ctx, f, n, monomial, other, first);
  t_render* r = zlk_cctx_getrender(ctx, f);
  const bool plain = r->getkind() == 0;
  const t_eAFFDIST style = ctx->getAffdist();
  const bool tab = style == eaffdist_rows || style == eaffdist_cosinerows || style == eaffdist_cosinecolumns;
  // Under a table style the leaves of both parts would open rows and cells inside the fraction.
  // The style belongs to the context, so it has to be put back before returning.
  ctx->setAffdist(eaffdist_distributed);
  if (tab) r->Vtabular_line_begin(t_render::ealign_left);
  if (first) r->Vespacesigne_phantom();
  else r->Vespacesigne_plus();
  if (tab) r->Vtabular_col_end(), r->Vtabular_col_begin(t_render::ealign_left);
  r->Vfrac_begin();
  if (plain) r->Vmathparenthese_begin();
  // Each part is a sum of its own with no pending powers. The monomial multiplies the whole
  // quotient, so it is written once, after the fraction.
  sortie_dist(ctx, f, n, nullptr, nullptr, 1);
  if (plain) r->Vmathparenthese_end();
  r->Vfrac_sep();
  if (plain) r->Vmathparenthese_begin();
  sortie_dist(ctx, f, d, nullptr, nullptr, 1);
  if (plain) r->Vmathparenthese_end();
  r->Vfrac_end();
  if (tab) r->Vtabular_col_end(), r->Vtabular_col_begin(t_render::ealign_left);
  affmonome_list_sortie(ctx, f, monomial, true);
  if (tab) r->Vtabular_line_end();
  ctx->setAffdist(style);
  return 0;
}

void printers(t_coef_vtable& r) {
  r.aff_fact_coef = aff_fact;
  r.sortie_dist = sortie_dist;
}
}  // namespace

void afffraction_register() { coef_vtable_register_kindcells({.kind = BH_DIVISOR, .own = printers}); }
