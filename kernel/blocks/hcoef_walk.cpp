#include "blocks/hcoef_walk.h"

void hcoef_walk_cells(t_coef_vtable& r) {
  hcoef_walk_cell<functor_eBHTypeCompact_NO, t_homogtabexp8>(r);
  hcoef_walk_cell<functor_eBHTypeCompact_NO, t_homogtabexp16>(r);
  hcoef_walk_cell<functor_eBHTypeCompact_SHORTINDICE, t_homogtabexp8>(r);
  hcoef_walk_cell<functor_eBHTypeCompact_SHORTINDICE, t_homogtabexp16>(r);
  hcoef_walk_cell<functor_eBHTypeCompact_INDICE, t_homogtabexp8>(r);
  hcoef_walk_cell<functor_eBHTypeCompact_INDICE, t_homogtabexp16>(r);
}
