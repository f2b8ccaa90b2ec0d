/*
 * Fills the conjugation cells of a kind's record and dispatches blocks to them. Registration has
 * to come before dispatch, because a kind without conjugation is recognised by its cell still
 * being the default one. The cells that take exponent tables are picked by compaction and table
 * widths, the others by kind alone.
 */
#include "blocks/cells/hcoef_conjkernels.h"
#include "coef/coefvtable_default.h"
#include "runtime/errors/errors.h"

namespace {

typedef functor_eBHTypeCompact_NO t_no;
typedef functor_eBHTypeCompact_SHORTINDICE t_short;
typedef functor_eBHTypeCompact_INDICE t_long;

template <class P, class Wd, class Ws>
void widths(t_coef_vtable& r) {
  // Destination width comes before source width here, and hcoef_conj must index in the same order.
  const int d = Wd::s_get_size_storage(), s = Ws::s_get_size_storage();
  r.Hcoef_conj[t_no::code][d][s] = zlk_Hcoef_conj_nc_Hcoef<P, Wd, Ws>;
  r.Hcoef_conj[t_short::code][d][s] = zlk_Hcoef_conj_indice_Hcoef<P, t_short, Wd, Ws>;
  r.Hcoef_conj[t_long::code][d][s] = zlk_Hcoef_conj_indice_Hcoef<P, t_long, Wd, Ws>;
}

template <class P>
void cells(t_coef_vtable& r) {
  widths<P, t_homogtabexp8, t_homogtabexp8>(r);
  widths<P, t_homogtabexp8, t_homogtabexp16>(r);
  widths<P, t_homogtabexp16, t_homogtabexp8>(r);
  widths<P, t_homogtabexp16, t_homogtabexp16>(r);
  r.Hcoef_conj_coef = zlk_Hcoef_conj_coef_Hcoef<P>;
  r.Hcoef_conjswap = zlk_Hcoef_conjswap_Hcoef<P>;
  r.Hcoef_conj_ui = zlk_Hcoef_conj_ui_Hcoef<P>;
}

}  // namespace

void hcoef_conj_numbercells(int a) {
  t_coef_vtable& r = coef_kindrec(a);
  hcoef_forkind(a, [&]<class P>() { cells<P>(r); });
}

template <class T>
void hcoef_conj_residuecells(t_coef_vtable& r) {
  cells<T*>(r);
}
// The template's body is visible only here, so each residue type registered from elsewhere needs
// its instantiation.
template void hcoef_conj_residuecells<unsigned char>(t_coef_vtable&);
template void hcoef_conj_residuecells<unsigned short>(t_coef_vtable&);
template void hcoef_conj_residuecells<unsigned int>(t_coef_vtable&);

// One cell stands for the whole set, since cells() stores Hcoef_conj_coef together with the
// others.
bool hcoef_conj_ready(int k) {
  const t_coef_vtable& r = coef_kindrec(k);
  if (r.Hcoef_conj_coef != coefvtable_default_Hcoef_conj_coef) return true;
  zlk_runerror(516, "conj", coef_kindword(k));
  return false;
}

bool hcoef_conj(Hcoef* dst, Hcoef* src, int degree, int nvar, t_homogtabexp_base const* tabdst,
                t_homogtabexp_base const* tabsrc, int const* pairing) {
  if (src->kind == BH_ZERO) return true;
  auto cell = coef_kindrec(src->kind).Hcoef_conj[src->compact][t_homogtabexp_base::get_size_storage(tabdst)]
                                                [t_homogtabexp_base::get_size_storage(tabsrc)];
  if (cell == coefvtable_default_Hcoef_conj) {
    zlk_runerror(516, "conj", coef_kindword(src->kind));
    return false;
  }
  cell(dst, src, degree, nvar, tabdst, tabsrc, pairing);
  return true;
}

bool hcoef_conjswap(Hcoef* dst, Hcoef* src) {
  if (src->kind == BH_ZERO) return true;
  // The kernel asserts that dst and src are one block, so checking dst's kind covers both.
  if (!hcoef_conj_ready(dst->kind)) return false;
  coef_kindrec(dst->kind).Hcoef_conjswap(dst, src);
  return true;
}
