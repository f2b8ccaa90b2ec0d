// The terms of the cosine display: c*exp(i*angle) as c*cos(angle) and
// (i*c)*sin(angle), two such terms with equal or opposite angles combined, and
// the writer of one term in the layout of style 3, 4 or 5.
#include <cstdio>
#include "coef/bool_struct.h"
#include "coef/clean.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "output/affcos.h"
#include "numbers/text/text.h"
#include "output/affiche.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"

namespace {

const t_mulhow s_how{.truncate = false, .par = 0};

// Multipliers that cancel in double arithmetic, such as 1.0 - 1.0, keep the flag BH_DBL, so the
// value is tested as well.
bool zeromult(const coef& c) { return zlk_iszero(c) || (c.flag == BH_DBL && coef2type<double>(c) == 0.0); }

// Returns a position inside the given list, not a copy. Null means that all multipliers vanish and
// the angle is constant.
const list_double_sortie* skipzero(const list_double_sortie* l) {
  while (l && zeromult(l->coefficient)) l = l->next;
  return l;
}

coef times(t_cctx* ctx, const coef& a, const coef& b) { return zlk_mulcoef(ctx, a, 1, b, 1, s_how); }

// The function of the angle: each non-zero multiplier, then its variable.
void write_angle(t_cctx* ctx, FILE* f, t_render* r, const list_double_sortie* angle) {
  const t_eAFFDIST style = ctx->getAffdist();
  // Multipliers are written inline, not in the row or column layout of the surrounding term. The
  // style is put back at the end, so no return may be added in between.
  ctx->setAffdist(eaffdist_distributed);
  for (const list_double_sortie* l = angle; l; l = l->next) {
    const coef& mu = l->coefficient;
    if (zlk_iszero(mu)) continue;
    bool nw = false;
    if (coef_idflag(mu) == IDF_CONSTANTE) {
      // The head counts as the first term and takes no leading plus, which relies on callers
      // passing a list already advanced by skipzero. nw reports whether a product sign is needed
      // before the name.
      coef_rec(mu).aff_fact_coef(ctx, f, &mu, false, l == angle, false, afflayout_compact, nw);
    } else {
      nw = true;
      const uint32_t t = coeffs_count(&mu);
      // A multiplier of several terms is put in parentheses after an explicit plus; one of a
      // single term brings its own sign.
      if (t > 1) r->Vespacesigne_plus(), r->Vmathparenthese_begin();
      coef_rec(mu).sortie_dist(ctx, f, &mu, nullptr, nullptr, t != 1 || l == angle);
      if (t > 1) r->Vmathparenthese_end();
    }
    if (nw) r->Vsigne_mul();
    r->Vvar1n(l->variable->getDisplayName(), 1);
  }
  ctx->setAffdist(style);
}

}  // namespace

void printexpression_cos(t_cctx* ctx, FILE* f, coef c, const list_double_sortie* angle,
                         const list_sortie* pending, int* first, const char* name) {
  t_render* r = zlk_cctx_getrender(ctx, f);
  const int style = ctx->getAffdist();
  const bool lined = affdist_istabular(style);
  const bool tabular = style == eaffdist_cosinerows || style == eaffdist_cosinecolumns;
  coef cl = clean_coef(ctx, c);
  // A vanished term returns before a table row is opened and leaves *first alone, so the next term
  // is still written as the first.
  if (zlk_iszero(cl)) {
    annulcoef(&cl);
    return;
  }
  if (tabular) r->Vtabular_line_begin(t_render::ealign_left);
  bool nw = false;
  // A coefficient of 1 must be shown when nothing follows it, else the term would be empty.
  const bool printone = (!angle && !pending) || (lined && r->getkind() == 0);
  int n = coef_rec(cl).aff_fact_coef(ctx, f, &cl, printone, *first != 0, angle || pending,
                                     tabular ? afflayout_columns : afflayout_compact, nw);
  if (tabular) r->Vtabular_col_end(), r->Vtabular_col_begin(t_render::ealign_left);
  n += affmonome_list_sortie(ctx, f, pending, nw);
  annulcoef(&cl);
  if (angle) {
    if (style == eaffdist_cosinecolumns) {
      int& column = affcos_column();
      // n is the width written so far. With column 14 and n = 9 five blanks follow; with n = 20
      // the column moves to 21 for this and the later terms.
      if (column < n) column = n + 1;
      fprintf(f, "%-*s", column - n, " ");
      r->Vtabular_col_end();
      r->Vtabular_col_begin(t_render::ealign_left);
    }
    if (pending || nw) r->Vsigne_mul();
    r->Vfunction_begin(name);
    write_angle(ctx, f, r, angle);
    r->Vfunction_end();
  }
  if (lined) r->Vtabular_line_end();
  *first = 0;
}

void s_print_prepare_simple(t_cctx* ctx, FILE* f, coef c, const list_sortie* pending,
                            const list_double_sortie* angle, int* first) {
  const list_double_sortie* l = skipzero(angle);
  if (!l) return printexpression_cos(ctx, f, c, nullptr, pending, first, "cos");
  // Computed before the first print, because printexpression_cos takes c over.
  coef ic = times(ctx, *ctx->getI(), c);
  printexpression_cos(ctx, f, c, l, pending, first, "cos");
  printexpression_cos(ctx, f, ic, l, pending, first, "sin");
}

// Compares by position, so both lists need the same variables in the same order. The first
// non-zero pair decides between equal and opposite, and a later contradiction gives 2: (1, -2) and
// (-1, 2) are opposite, (1, 2) and (1, -2) differ. Zero pairs fit either case.
int s_find_list_double_diff(const list_double_sortie* a, const list_double_sortie* b) {
  int state = 1;
  bool undecided = true;
  for (; a && b && state != 2; a = a->next, b = b->next) {
    if (egal_t_coef(a->coefficient, b->coefficient)) {
      if (zeromult(a->coefficient)) continue;
      if (undecided) state = 1, undecided = false;
      else if (state != 1) state = 2;
    } else {
      coef s = zlk_addcoef(a->coefficient, 1, b->coefficient, 1);
      if (!zeromult(s)) state = 2;
      else if (undecided) state = 0, undecided = false;
      else if (state != 0) state = 2;
      annulcoef(&s);
    }
  }
  return a || b ? 2 : state;
}

void s_print_prepare_2_exp(t_cctx* ctx, FILE* f, coef c1, coef c2, const list_sortie* pending,
                           const list_double_sortie* angle1, const list_double_sortie* angle2, int* first) {
  const int d = s_find_list_double_diff(angle2, angle1);
  if (d == 2) {
    // The simple writer consumes its coefficient, while c1 and c2 stay with the caller; hence the
    // copies.
    s_print_prepare_simple(ctx, f, copycoef(c1), pending, angle1, first);
    s_print_prepare_simple(ctx, f, copycoef(c2), pending, angle2, first);
    return;
  }
  const list_double_sortie* l = skipzero(angle2);
  coef sum = zlk_addcoef(ctx, c1, 1, c2, 1);
  // With a constant angle no function is written, so the name is not read.
  if (!l) return printexpression_cos(ctx, f, sum, nullptr, pending, first, nullptr);
  coef s;
  // For equal angles the sine takes i*(c1 + c2). For opposite ones, with angle2 as reference, it
  // takes i*(c2 - c1): c1 = c2 = 1/2 leaves cos alone, c1 = i/2 and c2 = -i/2 leave sin with
  // coefficient 1. This must precede the cosine print, which consumes sum.
  if (d == 1) s = times(ctx, *ctx->getI(), sum);
  else s = zlk_addcoef(ctx, times(ctx, *ctx->getnegI(), c1), 0, times(ctx, *ctx->getI(), c2), 0);
  printexpression_cos(ctx, f, sum, l, pending, first, "cos");
  printexpression_cos(ctx, f, s, l, pending, first, "sin");
}
