// Stand-in for the entries shared by the number kinds until they land: what
// the zero kind needs of them.
#include "coef/coef_neighbours.h"

static bool coefnum_reel_isreal(coef const*) { return true; }

void coef_vtable_init_coefnum_reel(int kind) {
  t_coef_vtable& r = g_zlk_coef_vtable[kind];
  r.idflag = 3;
  r.isreal = r.isrealorcplx = coefnum_reel_isreal;
}
int egal_t_coef_default(coef const*, coef const*) { return 0; }
