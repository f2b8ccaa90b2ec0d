// Display of homogeneous and d'Alembert block series (kinds 5 and 6) in the
// form _affhomog chooses: 0 block names, 1 every element with its monomial,
// 2 the coefficient list of each block, 3 the largest term of each block; and
// the monomial of a one-monomial block in the semi-distributed display.
#include "blocks/forms/haffiche.h"
#include <vector>
#include "blocks/forms/forms.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/calculus/hderinteg.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "coef/coef_reptypes.h"
#include "coef/coefvtable.h"
#include "numbers/text/text.h"
#include "numbers/modes/modes.h"
#include "coef/coefutil.h"
#include "output/affiche.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"

namespace {

// What kinds 5 and 6 share: both payloads begin with the variables, the
// blocks and their count; kind 6 adds its two selectors.
struct t_hview {
  t_variable** var;
  const Hterme* serie;
  int nvar;
  bool dal;
  int parity = 0, altsum = 0;
};
t_hview view(const coef& c) {
  const Hpoly& h = coef_hpoly(c);
  t_hview v{h.var, h.serie, h.nvar, c.flag == BH_HDAL};
  if (v.dal) {
    v.parity = coef2type<HDALcoef>(c).parity;
    v.altsum = coef2type<HDALcoef>(c).altsum;
  }
  return v;
}

bool iszeroelement(const coef& e) { return zlk_iszero(e) || (e.flag == BH_DBL && coef2type<double>(e) == 0.0); }

// An element as the numbers of the context's mode show it (a block kept from
// an exact mode shows its doubles in the double mode), freed on leaving.
struct t_shown {
  coef c;
  t_shown(t_cctx* ctx, const coef& e) : c(modenum_convertcopy(ctx, e)) {}
  ~t_shown() { annulcoef(&c); }
  t_shown(const t_shown&) = delete;
  t_shown& operator=(const t_shown&) = delete;
};

// The rank of stored element i: its position, or the position array's entry.
int rank_of(const Hcoef* b, int i, const char* where) {
  switch (b->compact) {
    case eBHTypeCompact_NO: return functor_eBHTypeCompact_NO::get(b, i);
    case eBHTypeCompact_SHORTINDICE: return functor_eBHTypeCompact_SHORTINDICE::get(b, i);
    case eBHTypeCompact_INDICE: return functor_eBHTypeCompact_INDICE::get(b, i);
  }
  zlk_iceerror(1023, where, (int)b->compact);
  return 0;
}

unsigned exponent(const t_homogtabexp_base* t, int rank, int i) {
  if (t->get_size_storage() == 1) return static_cast<const t_homogtabexp8*>(t)->get(rank, i);
  return static_cast<const t_homogtabexp16*>(t)->get(rank, i);
}

void vars_part(t_render* R, const t_hview& h) {
  R->Vmathparenthese_begin();
  for (int i = 0; i < h.nvar; ++i) {
    if (i) R->Vsigne_virgule();
    R->Vmathvar(affvar_displayname(h.var[i]));
  }
  R->Vmathparenthese_end();
}

void name_part(t_render* R, const t_hview& h, int d) {
  R->Vsubscript_begin();
  if (h.dal) {
    R->Vmathvar("BHDAL");
    R->Vsubscript(d, h.parity, h.altsum);
  } else {
    R->Vmathvar("BH");
    R->Vsubscript(d);
  }
  R->Vsubscript_end();
  vars_part(R, h);
}

// The pending powers after a block, unless the display is factorized.
void list_part(t_cctx* ctx, t_render* R, const list_sortie* head) {
  if (ctx->getAffdist() == eaffdist_factorized) return;
  for (const list_sortie* l = head; l; l = l->next) {
    R->Vsigne_mul();
    R->Vvar1n(affvar_displayname(l->variable), l->exponent);
  }
}

// A row of the table styles: the sign cell, then on to the monomial cell.
void row_begin(t_render* R, bool tab, const char* sign, int first) {
  if (tab) R->Vtabular_line_begin(t_render::ealign_left);
  if (first && sign) R->Vespacesigne_phantom();
  else if (!first) R->Vespacesigne_plus();
  if (tab)
    for (int k = 0; k < 2; ++k) R->Vtabular_col_end(), R->Vtabular_col_begin(t_render::ealign_left);
}

}  // namespace

int affhomogene_an1(t_cctx* ctx, FILE* f, const coef* element, const t_homogtabexp_base* table, int rank, int nvar,
                    t_variable** vars, list_sortie* head, list_sortie* tail, int first) {
  std::vector<list_sortie> cells;
  cells.reserve(nvar);
  list_sortie* last = tail;
  list_sortie* firstnew = nullptr;
  for (int i = 0; i < nvar; ++i) {
    const unsigned e = exponent(table, rank, i);
    if (e == 0) continue;
    cells.push_back(list_sortie{vars[i], nullptr, (int32_t)e});
    if (last) last->next = &cells.back();
    if (!firstnew) firstnew = &cells.back();
    last = &cells.back();
  }
  list_sortie *H = head, *T = tail;
  if (firstnew) {
    H = head && ctx->getAffdist() != eaffdist_factorized ? head : firstnew;
    T = last;
  }
  const t_shown e(ctx, *element);
  const int n = sortie_dist(ctx, f, e.c, H, T, first);
  if (tail) tail->next = nullptr;
  return n;
}

namespace {

// Form 3: the element of largest magnitude of each block, then " ... ".
void affhomogene_an3(t_cctx* ctx, FILE* f, const coef& c, list_sortie* head, list_sortie* tail, int& first) {
  t_render* R = zlk_cctx_getrender(ctx, f);
  const t_hview h = view(c);
  const bool tab = affdist_istabular(ctx->getAffdist());
  for (int d = h.serie->degmin; d <= h.serie->degmax && !zlk_errorflag(); ++d) {
    const Hcoef* b = &h.serie->tab[d - h.serie->degmin];
    if (b->count <= 0) continue;
    if (d == 0) {
      const coef e = Hextract(b, 0);
      if (!iszeroelement(e)) sortie_dist(ctx, f, t_shown(ctx, e).c, head, tail, first), first = 0;
      continue;
    }
    const t_homogtabexp_base* table = Hclass_tabexp(c, d);
    if (!table) return;
    row_begin(R, tab, nullptr, first);
    R->Vcrochet_begin();
    const int pos = coef_kindrec(b->kind).Hcoef_imax(b);
    if (zlk_errorflag()) return;
    const coef e = Hextract(b, pos);
    const t_eAFFDIST style = ctx->getAffdist();
    ctx->setAffdist(eaffdist_distributed);
    affhomogene_an1(ctx, f, &e, table, rank_of(b, pos, "affhomogene"), h.nvar, h.var, head, tail, first);
    ctx->setAffdist(style);
    first = 0;
    R->Vespacesigne_plus();
    R->Vsigne_3dots();
    R->Vcrochet_end();
    if (tab) R->Vtabular_line_end();
  }
}

}  // namespace

int affhomogene(t_cctx* ctx, FILE* f, coef c, list_sortie* head, list_sortie* tail, int first, bool inproduct,
                int layout) {
  t_render* R = zlk_cctx_getrender(ctx, f);
  const int form = ctx->getAffHomog();
  if (form < 0 || form > 3) zlk_iceerror(1017, "affhomogene", form);
  const t_hview h = view(c);
  const bool tab = affdist_istabular(ctx->getAffdist());
  if (inproduct) {
    // a factor of a product: its sign outside, the terms inside as a display
    // of their own
    if (!first) R->Vespacesigne_plus();
    R->Vparenthesemultiline_begin();
    first = 1;
  }
  if (form == 3 && h.serie) affhomogene_an3(ctx, f, c, head, tail, first);
  for (int d = h.serie ? h.serie->degmin : 1; form != 3 && h.serie && d <= h.serie->degmax; ++d) {
    if (zlk_errorflag()) break;
    const Hcoef* b = &h.serie->tab[d - h.serie->degmin];
    if (b->count <= 0) continue;
    if (form == 1) {
      const t_homogtabexp_base* table = Hclass_tabexp(c, d);
      if (!table) break;
      for (int i = 0; i < b->count && !zlk_errorflag(); ++i) {
        const coef e = Hextract(b, i);
        if (b->compact == eBHTypeCompact_NO && iszeroelement(e)) continue;
        affhomogene_an1(ctx, f, &e, table, rank_of(b, i, "affhomogene"), h.nvar, h.var, head, tail, first);
        first = 0;
      }
      continue;
    }
    if (d == 0) {
      const coef e = Hextract(b, 0);
      if (!iszeroelement(e)) sortie_dist(ctx, f, t_shown(ctx, e).c, head, tail, first), first = 0;
      continue;
    }
    if (form == 0) {
      row_begin(R, tab, "phantom", first);
      name_part(R, h, d);
    } else {
      row_begin(R, tab, nullptr, first);
      R->Vsubscript_begin();
      R->Vcrochet_begin();
      for (int p = b->count - 1; p >= 0; --p) {
        if (p != b->count - 1) R->Vsigne_virgule();
        const t_shown e(ctx, Hextract(b, p));
        bool nw = false;
        // a zero element of a dense block has no number kind to print it
        if (iszeroelement(e.c)) R->Vespacesigne_plus(), R->Vinteger(0);
        else coef_rec(e.c).aff_fact_coef(ctx, f, &e.c, true, false, false, afflayout_compact, nw);
      }
      R->Vcrochet_end();
      R->Vsubscript(d);
      R->Vsubscript_end();
      vars_part(R, h);
    }
    list_part(ctx, R, head);
    if (tab) R->Vtabular_line_end();
    first = 0;
  }
  if (inproduct) R->Vparenthesemultiline_end();
  return 0;
}

int sortie_semidist_an_hcoef(t_cctx* ctx, FILE* f, const Hcoef* b, const t_homogtabexp_base* table, int nvar,
                             t_variable** vars) {
  if (b->count <= 0) return 0;
  int pos = 0;
  if (b->compact == eBHTypeCompact_NO)
    while (pos < b->count && iszeroelement(Hextract(b, pos))) ++pos;
  // a dense block without a non-zero element has no monomial to write
  if (pos == b->count) return 0;
  const int rank = rank_of(b, pos, "sortie_semidist_an_hcoef");
  t_render* R = zlk_cctx_getrender(ctx, f);
  int n = 0;
  for (int i = 0; i < nvar; ++i)
    if (const unsigned e = exponent(table, rank, i)) n += R->Vsigne_mul() + R->Vvar1n(affvar_displayname(vars[i]), (int)e);
  return n;
}

// ----------------------------------------------------------- table entries

int haffiche_aff_fact(t_cctx* ctx, FILE* f, const coef* c, bool, bool first, bool inproduct, int layout,
                      bool& numberwritten) {
  affhomogene(ctx, f, *c, nullptr, nullptr, first, inproduct, layout);
  numberwritten = true;
  return 0;
}

int haffiche_sortie_dist(t_cctx* ctx, FILE* f, const coef* c, list_sortie* head, list_sortie* tail, int first) {
  affhomogene(ctx, f, *c, head, tail, first, false, afflayout_compact);
  return 0;
}

namespace {
int semidist_monomial(t_cctx* ctx, FILE* f, const coef* m) {
  const t_hview h = view(*m);
  if (!h.serie) return 0;
  const t_homogtabexp_base* table = Hclass_tabexp(*m, h.serie->degmin);
  if (!table) return 0;
  return sortie_semidist_an_hcoef(ctx, f, &h.serie->tab[0], table, h.nvar, h.var);
}
}  // namespace

void haffiche_register() {
  affiche_setsemidist_monomial(BH_HOMOG, semidist_monomial);
  affiche_setsemidist_monomial(BH_HDAL, semidist_monomial);
}
