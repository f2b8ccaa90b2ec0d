/*
 * Registers the derivative and integral kernels of a number kind. A cell is found by the block's
 * compaction, then by the width of the result's exponent table, then by that of the source's. The
 * derivative keeps the element type, so one generic call serves the kinds; the integral may change
 * it, so a switch names the result kind for each source kind.
 */
#include "blocks/hcoef_calculus.h"

namespace {

typedef functor_eBHTypeCompact_NO t_no;
typedef functor_eBHTypeCompact_SHORTINDICE t_short;
typedef functor_eBHTypeCompact_INDICE t_long;

// Picks a cell by table width, result first. A 16-bit result table with an 8-bit source table
// gives cells[2][1]; exchanging the two arguments would register the kernel for the opposite
// change of degree. Cell is deduced, so derivative and integral arrays share the helper.
template <class Wd, class Ws, class Cell>
Cell& widths(Cell (&cells)[5][5]) {
  return cells[Wd::s_get_size_storage()][Ws::s_get_size_storage()];
}

// The dense kernel takes no compaction policy; the two sparse forms share one kernel that takes it
// as a parameter.
template <class P, class Wd, class Ws>
void deriv_pair(t_coef_vtable& r) {
  widths<Wd, Ws>(r.Hcoef_deriv[t_no::code]) = zlk_Hcoef_deriv_nc_Hcoef<P, Wd, Ws>;
  widths<Wd, Ws>(r.Hcoef_deriv[t_short::code]) = zlk_Hcoef_deriv_i_Hcoef<P, t_short, Wd, Ws>;
  widths<Wd, Ws>(r.Hcoef_deriv[t_long::code]) = zlk_Hcoef_deriv_i_Hcoef<P, t_long, Wd, Ws>;
}

// Kout is the kind of the integrated elements and Kin that of the source; r must be the record of
// Kin.
template <int Kout, int Kin, class Wd, class Ws>
void integ_pair(t_coef_vtable& r) {
  widths<Wd, Ws>(r.Hcoef_integ[t_no::code]) = zlk_Hcoef_integ_Hcoef<Kout, Kin, t_no, Wd, Ws>;
  widths<Wd, Ws>(r.Hcoef_integ[t_short::code]) = zlk_Hcoef_integ_Hcoef<Kout, Kin, t_short, Wd, Ws>;
  widths<Wd, Ws>(r.Hcoef_integ[t_long::code]) = zlk_Hcoef_integ_Hcoef<Kout, Kin, t_long, Wd, Ws>;
}

// A derivative lowers the degree, so a 16-bit result from an 8-bit source never arises and has no
// cell.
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
  // hcoef_forkind supplies the element pointer type that belongs to the run-time kind k, which
  // selects the template instance.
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

// A complex kind integrates into itself, and the record filled is its own.
template <int KZ, int KR>
void zlk_Hcoef_init_overload_diff_cplx() {
  zlk_Hcoef_init_overload_diff_reel<KZ, KZ>(KZ);
}

void hcoef_calculus_numbercells(int a) {
  hcoef_deriv_numbercells(a);
  switch (a) {
    case BH_DBL: zlk_Hcoef_init_overload_diff_reel<BH_DBL, BH_DBL>(a); break;
    case BH_RAT: zlk_Hcoef_init_overload_diff_reel<BH_RAT, BH_RAT>(a); break;
    case BH_QUAD: zlk_Hcoef_init_overload_diff_reel<BH_QUAD, BH_QUAD>(a); break;
    case BH_INTDBL: zlk_Hcoef_init_overload_diff_reel<BH_INTDBL, BH_INTDBL>(a); break;
    case BH_INTQUAD: zlk_Hcoef_init_overload_diff_reel<BH_INTQUAD, BH_INTQUAD>(a); break;
    case BH_RATMP: zlk_Hcoef_init_overload_diff_reel<BH_RATMP, BH_RATMP>(a); break;
    case BH_FPMP: zlk_Hcoef_init_overload_diff_reel<BH_FPMP, BH_FPMP>(a); break;
    // GMP integers integrate into GMP rationals
    case BH_INTMP: zlk_Hcoef_init_overload_diff_reel<BH_RATMP, BH_INTMP>(a); break;
    case BH_ZDBL: zlk_Hcoef_init_overload_diff_cplx<BH_ZDBL, BH_DBL>(); break;
    case BH_ZRAT: zlk_Hcoef_init_overload_diff_cplx<BH_ZRAT, BH_RAT>(); break;
    case BH_ZQUAD: zlk_Hcoef_init_overload_diff_cplx<BH_ZQUAD, BH_QUAD>(); break;
    case BH_ZINTDBL: zlk_Hcoef_init_overload_diff_cplx<BH_ZINTDBL, BH_INTDBL>(); break;
    case BH_ZINTQUAD: zlk_Hcoef_init_overload_diff_cplx<BH_ZINTQUAD, BH_INTQUAD>(); break;
    case BH_ZRATMP: zlk_Hcoef_init_overload_diff_cplx<BH_ZRATMP, BH_RATMP>(); break;
    case BH_ZFPMP: zlk_Hcoef_init_overload_diff_cplx<BH_ZFPMP, BH_FPMP>(); break;
    // Gaussian integers integrate into complex GMP rationals
    case BH_ZINTMP: zlk_Hcoef_init_overload_diff_reel<BH_ZRATMP, BH_ZINTMP>(a); break;
    default: break;
  }
}
