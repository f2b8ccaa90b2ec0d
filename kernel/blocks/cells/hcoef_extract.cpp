/*
 * Hands out element i of a block as a coef, borrowed or copied. Hextract has hcoef_forkind pick
 * the element type, and the matching view overload either builds a value or wraps the element's
 * own address; kinds that hcoef_forkind declines go to their table cell. A borrowed result points
 * into the block's data, so it must not outlive that storage. Hextractcopy goes through Hextract
 * for interval kinds only.
 */
#include "blocks/core/hcoef_extract.h"
#include <type_traits>
#include "blocks/core/hterme.h"
#include "coef/coefnum_convert.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numbers/common/common.h"

namespace {

// The same for the one-record library arrays, whose cells are pointers to them.
template <class S>
coef borrowed_arr(int k, const S* p) {
  return hcoef_borrowed(k, reinterpret_cast<S(*)[1]>(const_cast<S*>(p)));
}

coef view(int, const double& e, int kind) {
  // BH_QUAD elements also arrive as double, so only kind tells them apart from the other doubles
  // here.
  if (kind == BH_QUAD) return zlk_iszero(&e) ? coef_zero() : hcoef_borrowed(BH_QUAD, const_cast<double*>(&e));
  return coefnum_askind(doublcoef(e), kind);
}
coef view(int, const complexe& e, int kind) { return coefnum_askind(complcoef(e), kind); }
coef view(int, const ratovf& e, int) { return copy2coef(e); }
coef view(int, const zratovf& e, int) {
  // The double form is tested first because im.num is a numerator only in the exact form. So
  // 3/4+0i is copied, while 3/4+(1/2)i is borrowed.
  if (zratovf_iszdbl(e) || e.im.num == 0) return copy2coef(e);  // held inline
  // an exact element is laid out as the kind's cell
  return hcoef_borrowed(BH_ZRAT, reinterpret_cast<zrat*>(const_cast<zratovf*>(&e)));
}
coef view(int, const zquad& e, int) {
  // 2+0i borrows e.re alone as BH_QUAD, 0+0i gives the zero coef, and 0+3i borrows the whole
  // element.
  if (e.im == 0.0) return e.re == 0.0 ? coef_zero() : hcoef_borrowed(BH_QUAD, const_cast<double*>(&e.re));
  return hcoef_borrowed(BH_ZQUAD, const_cast<zquad*>(&e));
}
template <class I>
coef view_interval(int k, const I& e) {
  return zlk_iszero(e) ? coef_zero() : hcoef_borrowed(k, const_cast<I*>(&e));
}
// An interval element is of the block's kind; a complex one with no
// imaginary part, of the kind's real partner.
coef view(int, const t_dbiasinterval& e, int kind) { return view_interval(kind, e); }
coef view(int, const t_ldbiasinterval& e, int kind) { return view_interval(kind, e); }
template <class C>
coef view_cinterval(int kind, const C& e) {
  return zlk_iszero(e.im) ? view_interval(coefkind_row(kind)->real, e.re) : hcoef_borrowed(kind, const_cast<C*>(&e));
}
coef view(int, const t_dcbiasinterval& e, int kind) { return view_cinterval(kind, e); }
coef view(int, const t_ldcbiasinterval& e, int kind) { return view_cinterval(kind, e); }
coef view(int, const __mpq_struct (&e)[1], int) { return mpq_sgn(e) == 0 ? coef_zero() : borrowed_arr(BH_RATMP, e); }
coef view(int, const __mpz_struct (&e)[1], int) { return mpz_sgn(e) == 0 ? coef_zero() : borrowed_arr(BH_INTMP, e); }
coef view(int, const __mpfr_struct (&e)[1], int) {
  return mpfr_zero_p(e) ? coef_zero() : borrowed_arr(BH_FPMP, e);
}
coef view(int, const __mpc_struct (&e)[1], int) {
  // A NaN imaginary part is not zero to mpfr_zero_p, so such an element stays complex.
  if (!mpfr_zero_p(mpc_imagref(e))) return borrowed_arr(BH_ZFPMP, e);
  return mpfr_zero_p(mpc_realref(e)) ? coef_zero() : borrowed_arr(BH_FPMP, mpc_realref(e));
}
coef view(int, const t_zratmp& e, int) {
  if (mpq_sgn(e.im) != 0) return hcoef_borrowed(BH_ZRATMP, const_cast<t_zratmp*>(&e));
  return mpq_sgn(e.re) == 0 ? coef_zero() : borrowed_arr(BH_RATMP, e.re);
}
coef view(int, const t_zintmp& e, int) {
  if (mpz_sgn(e.im) != 0) return hcoef_borrowed(BH_ZINTMP, const_cast<t_zintmp*>(&e));
  return mpz_sgn(e.re) == 0 ? coef_zero() : borrowed_arr(BH_INTMP, e.re);
}

}  // namespace

coef Hextract(Hcoef const* b, int i) {
  coef r = coef_zero();
  if (hcoef_forkind(b->kind, [&]<class P>() { r = view(0, hcoef_elem<P>(b->data, i), b->kind); })) return r;
  auto cell = coef_kindrec(b->kind).Hcoef_extract;
  // A zero result can thus also mean that the kind has no usable cell.
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_extract, "Hextract")) return coef_zero();
  return cell(b, i);
}

coef Hextractcopy(Hcoef const* b, int i) {
  if (coefkind_isinterval(b->kind)) {
    const coef v = Hextract(b, i);
    // The copy goes by v's own record, not b->kind's: a complex interval with no imaginary part
    // comes back as the real partner kind.
    return zlk_iszero(v) ? v : coef_rec(v).copycoef(v);
  }
  auto cell = coef_kindrec(b->kind).Hcoef_extractcopy;
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_extractcopy, "Hextractcopy")) return coef_zero();
  return cell(b, i);
}
