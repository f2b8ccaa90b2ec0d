// Display of a coefficient (series, polynomial or number) in the context's
// display style, and the distributed display: the recursive representation is
// walked down to its numeric leaves while the variable powers met on the way
// are carried in a list, and each leaf is printed as sign, number and monomial.
#pragma once
#include <cstdint>
#include <cstdio>
#include "runtime/records/records.h"
#include "runtime/objects/objects.h"
#include "coef/coef_numtypes.h"

class t_cctx;
class t_variable;
struct terme;
struct list_double_sortie;

// One pending variable power of the distributed display. A printer that
// appends cells links them after the tail it received and unlinks them before
// it returns; the outermost variable comes first.
struct list_sortie {
  t_variable* variable;
  list_sortie* next;
  int32_t exponent;
};

// The name under which a variable is displayed: "eps" for the nameless one.
const char* affvar_displayname(const t_variable* v);

// Displays c in the style _affdist; a null context is the calling thread's.
void affiche(t_cctx* cctx, FILE* f, coef c);
// A single value: numbers through their factorized printer (signed digits for
// a double), anything else through affiche.
void aff_coef(t_cctx* cctx, FILE* f, const coef& c);
int aff_fact_coef(t_cctx* cctx, FILE* f, const coef& c);
int zlk_aff_fact_coef(t_cctx* cctx, FILE* f, const coef& c, int layout, bool first);

// The distributed printer of c's kind.
int sortie_dist(t_cctx* cctx, FILE* f, coef c, list_sortie* head, list_sortie* tail, int first);
// The numeric leaf: sign, number and monomial, in table cells for the table styles.
int sortie_dist_coefnum(t_cctx* cctx, FILE* f, const coef* c, list_sortie* head, list_sortie* tail, int first);
int sortie_dist(t_cctx* cctx, FILE* f, double x, list_sortie* head, list_sortie* tail, int first);
int sortie_dist(t_cctx* cctx, FILE* f, const complexe& z, list_sortie* head, list_sortie* tail, int first);
// A residue modulo p (plain text): the separator, the balanced value and the
// monomial, a line per term in the table styles.
int sortie_dist(t_cctx* cctx, FILE* f, unsigned char r, list_sortie* head, list_sortie* tail, int first);
int sortie_dist(t_cctx* cctx, FILE* f, unsigned short r, list_sortie* head, list_sortie* tail, int first);
int sortie_dist(t_cctx* cctx, FILE* f, unsigned int r, list_sortie* head, list_sortie* tail, int first);
// The monomial of the list: product signs between the variables, one blank
// before each variable when no digits were written.
int affmonome_list_sortie(t_cctx* cctx, FILE* f, const list_sortie* list, bool numberwritten);

// The semi-distributed display (styles 6 to 8): each group of the series over
// the display variables, its coefficient (bracketed when it is a series) then
// its monomial; the group printer given to the split, and the monomial writer.
void sortie_semidist(t_cctx* cctx, coef coefficient, int owncoef, coef monomial, int ownmono, void* file);
int sortie_semidist_an(t_cctx* cctx, FILE* f, const coef& monomial);
// The monomial writer of a block kind, which its layer registers.
typedef int (*t_affsemidist_monomial)(t_cctx* cctx, FILE* f, const coef* monomial);
void affiche_setsemidist_monomial(int kind, t_affsemidist_monomial w);

// Debugging dump of the terms of a sparse recursive polynomial.
void affter(t_cctx* cctx, FILE* f, const terme* list);

// Plain text straight to the file: the variable and its power.
int affvar(FILE* f, const t_variable* v, int n);
// The plain number printer's text of re, or "(re+i*im)" for kind 3.
int affval(int format, FILE* f, int kind, double re, double im);
int affval_quad(int format, FILE* f, const double* x);

// Whether a display style lays terms out as table rows, or as table columns.
inline bool affdist_istabular(int style) {
  return style == eaffdist_rows || style == eaffdist_cosinerows || style == eaffdist_cosinecolumns;
}
inline bool affdist_iscolumn(int style) { return zlk_affdist_texarray(style); }
