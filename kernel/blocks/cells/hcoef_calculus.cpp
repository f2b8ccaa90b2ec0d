#include "blocks/cells/hcoef_calculus.h"

namespace {

typedef functor_eBHTypeCompact_NO t_no;
typedef functor_eBHTypeCompact_SHORTINDICE t_short;
typedef functor_eBHTypeCompact_INDICE t_long;

template <class Wd, class Ws, class Cell>
Cell& widths(Cell (&cells)[5][5]) {
  return cells[Wd::s_get_size_storage()][Ws::s_get_size_storage()];
}

template <class P, class Wd, class Ws>
void deriv_pair(t_coef_vtable& r) {
  widths<Wd, Ws>(r.Hcoef_deriv[t_no::code]) = zlk_Hcoef_deriv_nc_Hcoef<P, Wd, Ws>;
  widths<Wd, Ws>(r.Hcoef_deriv[t_short::code]) = zlk_Hcoef_deriv_i_Hcoef<P, t_short, Wd, Ws>;
  widths<Wd, Ws>(r.Hcoef_deriv[t_long::code]) = zlk_Hcoef_deriv_i_Hcoef<P, t_long, Wd, Ws>;
}

template <int Kout, int Kin, class Wd, class Ws>
void integ_pair(t_coef_vtable& r) {
  widths<Wd, Ws>(r.Hcoef_integ[t_no::code]) = zlk_Hcoef_integ_Hcoef<Kout, Kin, t_no, Wd, Ws>;
  widths<Wd, Ws>(r.Hcoef_integ[t_short::code]) = zlk_Hcoef_integ_Hcoef<Kout, Kin, t_short, Wd, Ws>;
  widths<Wd, Ws>(r.Hcoef_integ[t_long::code]) = zlk_Hcoef_integ_Hcoef<Kout, Kin, t_long, Wd, Ws>;
}

template <class P>
void derivcells(t_coef_vtable& r) {
  deriv_pair<P, t_homogtabexp8, t_homogtabexp8>(r);
  deriv_pair<P, t_homogtabexp16, t_homogtabexp16>(r);
  // source degree 255: its exponents still fit the 8-bit table of degree 254
  deriv_pair<P, t_homogtabexp8, t_homogtabexp16>(r);
}

}  // namespace

void hcoef_deriv_numbercells(int k) {
  t_coef_vtable& r = coef_kindrec(k);
  hcoef_forkind(k, [&]<class P>() { derivcells<P>(r); });
}

template <int Kout, int Kin>
void zlk_Hcoef_init_overload_diff_reel(int kind) {
  t_coef_vtable& r = coef_kindrec(kind);
  integ_pair<Kout, Kin, t_homogtabexp8, t_homogtabexp8>(r);
  integ_pair<Kout, Kin, t_homogtabexp16, t_homogtabexp16>(r);
  // source degree 254: the raised exponent 255 needs the 16-bit table
  integ_pair<Kout, Kin, t_homogtabexp16, t_homogtabexp8>(r);
}

// The kind the integrals of kind K are in: its own, but GMP integers and
// Gaussian integers integrate into GMP rationals and complex GMP rationals.
template <int K>
constexpr int integkind = K;
template <>
constexpr int integkind<BH_INTMP> = BH_RATMP;
template <>
constexpr int integkind<BH_ZINTMP> = BH_ZRATMP;

void hcoef_calculus_numbercells(int a) {
  hcoef_deriv_numbercells(a);
  switch (a) {
#define ZLK_HCOEF_CALCULUS(K, R, Z, E, C) \
  case K: zlk_Hcoef_init_overload_diff_reel<integkind<K>, K>(a); break;
    ZLK_COEF_NUMBERS(ZLK_HCOEF_CALCULUS)
#undef ZLK_HCOEF_CALCULUS
    default: break;
  }
}
