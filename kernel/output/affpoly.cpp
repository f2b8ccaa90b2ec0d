// Printing entries of the sparse recursive polynomial kind.
#include "output/affpolr.h"
#include "series/recpoly/recpoly.h"
#include "output/output_startup.h"

static t_affpolrs<polynome> affpolr_view(const polynome& p) { return t_affpolrs<polynome>{p}; }

template int polrcoef_aff_fact_coef<polynome>(t_cctx*, FILE*, const coef*, bool, bool, bool, int, bool&);
template int polr_sortie_dist_coef<polynome>(t_cctx*, FILE*, const coef*, list_sortie*, list_sortie*, int);

// The sparse kind's record takes these when it is filled.

// Debugging dump of a term list.
void affter(t_cctx* cctx, FILE* f, const terme* list) {
  for (const terme* t = list; t; t = t->next) {
    fprintf(f, "degre = %d \n ", t->deg);
    affiche(cctx, f, t->c);
  }
}

void affpoly_register() { coefpoly_setprinters(polrcoef_aff_fact_coef<polynome>, polr_sortie_dist_coef<polynome>); }
