// Printing entries of the dense recursive polynomial kind.
#include "output/affpolr.h"
#include "series/recpoly/recpoly.h"
#include "output/output_startup.h"

// The dense container walks its cells itself; the printers skip the zero ones.
static const polplein& affpolr_view(const polplein& p) { return p; }

template int polrcoef_aff_fact_coef<polplein>(t_cctx*, FILE*, const coef*, bool, bool, bool, int, bool&);
template int polr_sortie_dist_coef<polplein>(t_cctx*, FILE*, const coef*, list_sortie*, list_sortie*, int);

// The dense kind's record takes these when it is filled.

void affpolp_register() { coefpolp_setprinters(polrcoef_aff_fact_coef<polplein>, polr_sortie_dist_coef<polplein>); }
