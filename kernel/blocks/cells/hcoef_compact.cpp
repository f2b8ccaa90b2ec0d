/*
 * Stores in a number kind's record the compress, uncompress and two sort cells, instantiated for
 * the pointer type of its elements.
 */
#include "blocks/cells/hcoef_compact.h"

void hcoef_compact_numbercells(int a) {
  t_coef_vtable& r = coef_kindrec(a);
  hcoef_forkind(a, [&]<class P>() {
    r.Hcoef_compress = zlk_Hcoef_compress_Hcoef<P>;
    r.Hcoef_uncompress = zlk_Hcoef_uncompress_Hcoef<P>;
    r.Hcoef_sort_indice = zlk_Hcoef_sort_compacte_Hcoef<P, uint32_t>;
    r.Hcoef_sort_shortindice = zlk_Hcoef_sort_compacte_Hcoef<P, uint16_t>;
  });
}

