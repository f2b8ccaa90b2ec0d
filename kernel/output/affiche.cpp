// Display dispatcher and the distributed display of numeric leaves.
#include "output/affiche.h"
#include "coef/coefnum_shared.h"
#include "coef/coefvtable.h"
#include "numbers/text/text.h"
#include "output/aff_coef.h"
#include "output/affcos.h"
#include "output/affdist.h"
#include "runtime/renderers/renderers.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "output/output_startup.h"
#include "runtime/hooks/hooks.h"
#include "series/kinds/kinds.h"
#include "series/recpoly/recpoly.h"
#include <vector>

// A null context stands for the calling thread's own one.
static t_cctx* ctxof(t_cctx* cctx) { return cctx ? cctx : t_cctx::getLocalCctx(); }

int affdist_getstyle(t_cctx* cctx) { return (int)ctxof(cctx)->getAffdist(); }

const char* affvar_displayname(const t_variable* v) {
  const char* name = v ? v->getName() : nullptr;
  return name && *name ? name : "eps";
}

// ---------------------------------------------------------- semi-distributed

namespace {
// Set before each semi-distributed display, cleared by every group.
thread_local int s_sortie_semidist_first = 0;
// Indexed by coefficient kind; a null entry means that the kind writes no monomial.
t_affsemidist_monomial s_semidist_monomial[ZLK_COEF_NKIND] = {};
ZLK_HOOKSLOT("affiche_setsemidist_monomial", s_semidist_monomial[BH_FOURIER]);

bool isseries(const coef& c) { return coef_idflag(c) == IDF_SERIE; }
}  // namespace

void affiche_setsemidist_monomial(int kind, t_affsemidist_monomial f) { s_semidist_monomial[(unsigned char)kind] = f; }

// Follows a single path down the nested polynomials: the root term of a sparse one, the lowest
// degree of a dense one. A monomial must therefore have one term per level, as further terms are
// not visited. The descent ends at a kind without a registered writer, which writes nothing and
// counts 0.
int sortie_semidist_an(t_cctx* cctx, FILE* f, const coef& m) {
  t_render* R = zlk_cctx_getrender(cctx, f);
  switch (m.flag) {
    case BH_POLY: {
      const terme* t = coef2poly(m).getrootterm();
      if (!t) return 0;
      const int n = sortie_semidist_an(cctx, f, t->c) + R->Vsigne_mul();
      return n + R->Vvar1n(affvar_displayname(coef2poly(m).getvar()), t->deg);
    }
    case BH_POLP: {
      const polplein& p = coef2polp(m);
      // A dense polynomial without cells has no lowest coefficient to read, so it is left before
      // getcoef.
      if (!p.cells) return 0;
      const int n = sortie_semidist_an(cctx, f, *p.getcoef(p.degreemin)) + R->Vsigne_mul();
      return n + R->Vvar1n(affvar_displayname(p.var), p.degreemin);
    }
    default: break;
  }
  t_affsemidist_monomial w = s_semidist_monomial[(unsigned char)m.flag];
  return w ? w(cctx, f, &m) : 0;
}

// Prints one group and clears the first-group flag for the next. The flag is read once into F, so
// every decision within the group uses the same value.
void sortie_semidist(t_cctx* cctx, coef coefficient, int owncoef, coef monomial, int ownmono, void* file) {
  FILE* f = static_cast<FILE*>(file);
  t_render* R = zlk_cctx_getrender(cctx, f);
  const int style = affdist_getstyle(cctx);
  const int F = s_sortie_semidist_first;
  if (isseries(monomial)) {
    if (style == eaffdist_semidistgroups && F == 0) {
      R->Vtabular_line_end();
      R->Vtabular_line_begin(t_render::ealign_left);
    }
    if (isseries(coefficient)) {
      // Only a bracketed coefficient needs its row opened here. A plain number reaches the leaf
      // printer with first equal to 0, and in this style the leaf starts the new row itself.
      if (style == eaffdist_semidistrows && F == 0) {
        R->Vtabular_line_end();
        R->Vtabular_line_begin(t_render::ealign_left);
      }
      R->Vespacesigne_plus();
      R->Vparenthesemultiline_begin();
      // The plus sign before the bracket already separates the group, so the sum inside starts
      // afresh with first equal to 1.
      sortie_dist(cctx, f, coefficient, nullptr, nullptr, 1);
      R->Vparenthesemultiline_end();
    } else {
      if (F) R->Vespacesigne_phantom();
      sortie_dist(cctx, f, coefficient, nullptr, nullptr, F);
    }
    sortie_semidist_an(cctx, f, monomial);
  } else {
    if (F) R->Vespacesigne_phantom();
    sortie_dist(cctx, f, coefficient, nullptr, nullptr, F);
  }
  // Released only now, because the monomial is written after the coefficient. With a zero flag the
  // caller keeps ownership.
  if (owncoef) annulcoef(&coefficient);
  if (ownmono) annulcoef(&monomial);
  s_sortie_semidist_first = 0;
}

namespace {
// The groups over the display variables, in the order the exports write them.
void affiche_semidist(t_cctx* cctx, FILE* f, const coef& c) {
  std::vector<t_coefsplit> rows;
  const liste* l = cctx->getAffVar();
  coef w = c;  // the split only reads it
  // When the split reports failure nothing is written and the first-group flag stays untouched.
  if (!coeffs_tab2_list(cctx, &w, l ? l->head : nullptr, rows)) return;
  s_sortie_semidist_first = 1;
  for (t_coefsplit& r : rows) {
    if (zlk_errorflag()) break;
    // Both ownership flags are 0 because the rows keep their values until coeffs_tab2_free, which
    // also runs after an error has stopped the loop.
    sortie_semidist(cctx, r.coefficient, 0, r.monomial, 0, f);
  }
  coeffs_tab2_free(rows);
}
}  // namespace

void affiche(t_cctx* cctx, FILE* f, coef c) {
  // Resolved before anything else, since the semi-distributed branch calls methods on the context
  // directly.
  cctx = ctxof(cctx);
  const int style = affdist_getstyle(cctx);
  if (!zlk_affdist_valid(style)) zlk_iceerror(1084, "affiche", style);
  switch (style) {
    case eaffdist_factorized: {
      bool numberwritten = false;
      coef_rec(c).aff_fact_coef(cctx, f, &c, true, true, false, afflayout_compact, numberwritten);
      break;
    }
    case eaffdist_distributed:
    case eaffdist_rows: sortie_dist(cctx, f, c, nullptr, nullptr, 1); break;
    case eaffdist_cosine:
    case eaffdist_cosinerows:
    case eaffdist_cosinecolumns: printcos(cctx, f, &c); break;
    // The styles not named above are the semi-distributed ones, whose differences are handled in
    // sortie_semidist and the leaf printer.
    default: affiche_semidist(cctx, f, c); break;
  }
}

void aff_coef(t_cctx* cctx, FILE* f, const coef& c) {
  cctx = ctxof(cctx);
  // Numbers skip the display style altogether, so a lone number looks the same whether the context
  // asks for rows, cosines or groups.
  if (coef_rec(c).isrealorcplx(&c)) {
    bool numberwritten = false;
    coef_rec(c).aff_fact_coef(cctx, f, &c, true, true, false, c.flag == BH_DBL ? afflayout_signed : afflayout_formatted,
                                 numberwritten);
  } else {
    affiche(cctx, f, c);
  }
}

int aff_coef(t_cctx* cctx, FILE* f, const coef* c) {
  cctx = ctxof(cctx);
  // Zero is caught here because the distributed term walk skips zero coefficients and could leave
  // the output empty. The result is 1 in both cases, not a width.
  if (zlk_iszero(*c))
    zlk_cctx_getrender(cctx, f)->Vinteger(0);
  else
    aff_coef(cctx, f, *c);
  return 1;
}

// The object model and the series print their values through these, from start-up on.
namespace {
void print_value(t_cctx* x, FILE* f, const coef& c) { aff_coef(x, f, c); }
int print_or_zero(t_cctx* x, FILE* f, const coef* c) { return aff_coef(x, f, c); }
}  // namespace

int aff_fact_coef(t_cctx* cctx, FILE* f, const coef& c) { return zlk_aff_fact_coef(cctx, f, c, afflayout_compact, true); }

// Asks for a value of 1 to be written out, as no monomial follows to stand for it. For the same
// reason the numberwritten result is dropped.
int zlk_aff_fact_coef(t_cctx* cctx, FILE* f, const coef& c, int layout, bool first) {
  bool numberwritten = false;
  return coef_rec(c).aff_fact_coef(ctxof(cctx), f, &c, true, first, false, layout, numberwritten);
}

// The count from the kind's printer is discarded and 0 returned, so a caller cannot use this
// result as a text width.
int sortie_dist(t_cctx* cctx, FILE* f, coef c, list_sortie* head, list_sortie* tail, int first) {
  coef_rec(c).sortie_dist(cctx, f, &c, head, tail, first);
  return 0;
}

// Passing false for numericpoly makes the leaf open cells in every column style; the overloads for
// bare doubles and complex values pass true and get cells in the tabular styles only.
int sortie_dist_coefnum(t_cctx* cctx, FILE* f, const coef* c, list_sortie* head, list_sortie* tail, int first) {
  return affdist_detail::leaf(cctx, f, head, first, false, [&](bool p1, bool fi, bool ip, int lay, bool& nw) {
    return coef_rec(*c).aff_fact_coef(cctx, f, c, p1, fi, ip, lay, nw);
  });
}

int sortie_dist(t_cctx* cctx, FILE* f, double x, list_sortie* head, list_sortie* tail, int first) {
  return sortie_dist_coefnum_reel<double>(cctx, f, x, head, tail, first);
}

int sortie_dist(t_cctx* cctx, FILE* f, const complexe& z, list_sortie* head, list_sortie* tail, int first) {
  return sortie_dist_coefnum_cplx<complexe>(cctx, f, z, head, tail, first);
}

// For x then y, written digits give sign, x, sign, y. Without digits the order is blank, x, sign,
// blank, y, so no product sign is left hanging at either end. An empty list writes nothing.
int affmonome_list_sortie(t_cctx* cctx, FILE* f, const list_sortie* list, bool numberwritten) {
  t_render* R = affnum_getrender(cctx, f);
  int n = 0;
  for (const list_sortie* l = list; l; l = l->next) {
    if (numberwritten) {
      n += R->Vsigne_mul();
    } else {
      putc(' ', f);
      ++n;
    }
    n += R->Vvar1n(affvar_displayname(l->variable), l->exponent);
    if (!numberwritten && l->next) n += R->Vsigne_mul();
  }
  return n;
}

int affvar(FILE* f, const t_variable* v, int n) {
  int c = fprintf(f, "%s", affvar_displayname(v));
  // The power 1 is left out, while 0 and negative powers are written: x, x**0, x**-2.
  if (n != 1) c += fprintf(f, "**%d", n);
  return c;
}

int affval(int format, FILE* f, int kind, double re, double im) {
  if (kind != BH_ZDBL) return sortie_fact_std(format, f, re);
  int n = 1;
  putc('(', f);
  n += sortie_fact_std(format, f, re);
  // The sign moves into the separator and the magnitude is printed after it: an imaginary part of
  // -2 gives -i* followed by 2. The fixed characters add 5 to the count: two parentheses and the
  // three of the separator.
  const bool neg = im < 0;
  fputs(neg ? "-i*" : "+i*", f);
  n += 3;
  n += sortie_fact_std(format, f, neg ? -im : im);
  putc(')', f);
  return n + 1;
}

int affval_quad(int format, FILE* f, const double* x) { return sortie_fact_std(format, f, *x); }

void affiche_register() {
  // The printers are matched by position, so their order here must follow that of the record.
  zlk_register_coef_printers({print_value, print_or_zero, affiche, aff_fact_coef, affval});
  coefnum_setprinter_dist(sortie_dist_coefnum);
}
