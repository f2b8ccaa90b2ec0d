// Printing entries of the dense recursive polynomial kind.
#include "output/affpolp.h"
#include "output/affpolr.h"
#include "series/polplein.h"

// The dense container walks its cells itself; the printers skip the zero ones.
static const polplein& affpolr_view(const polplein& p) { return p; }

template int polrcoef_aff_fact_coef<polplein>(t_cctx*, FILE*, const coef*, bool, bool, bool, int, bool&);
template int polr_sortie_dist_coef<polplein>(t_cctx*, FILE*, const coef*, list_sortie*, list_sortie*, int);

void coefpolp_output_init() {
  t_coef_vtable& r = g_zlk_coef_vtable[BH_POLP];
  r.aff_fact_coef = polrcoef_aff_fact_coef<polplein>;
  r.sortie_dist = polr_sortie_dist_coef<polplein>;
}
