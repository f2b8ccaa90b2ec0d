// Stand-in for the entries shared by the number kinds until they land: what
// the zero kind needs of them.
#include "coef/coef_neighbours.h"

void coef_vtable_init_coefnum_reel(int kind) { g_zlk_coef_vtable[kind].idflag = 3; }
int egal_t_coef_default(coef const*, coef const*) { return 0; }
