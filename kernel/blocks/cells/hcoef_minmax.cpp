/*
 * Fills a number kind's Hcoef_Min_Max_Polynome cells: hcoef_forkind supplies the element type, and
 * each call of width writes the dense and the two compacted cells for one exponent-table class,
 * indexed by its storage size.
 */
#include "blocks/cells/hcoef_minmax.h"

namespace {

typedef functor_eBHTypeCompact_SHORTINDICE t_short;
typedef functor_eBHTypeCompact_INDICE t_long;

template <class P, class W>
void width(t_coef_vtable& r) {
  auto& cells = r.Hcoef_Min_Max_Polynome;
  const int w = W::s_get_size_storage();
  cells[eBHTypeCompact_NO][w] = zlk_Hcoef_Min_Max_Polynomenc_Hcoef<P, W>;
  cells[t_short::code][w] = zlk_Hcoef_Min_Max_Polynomei_Hcoef<P, t_short, W>;
  cells[t_long::code][w] = zlk_Hcoef_Min_Max_Polynomei_Hcoef<P, t_long, W>;
}

}  // namespace

void hcoef_minmax_numbercells(int a) {
  t_coef_vtable& r = coef_kindrec(a);
  hcoef_forkind(a, [&]<class P>() {
    width<P, t_homogtabexp8>(r);
    width<P, t_homogtabexp16>(r);
  });
}
