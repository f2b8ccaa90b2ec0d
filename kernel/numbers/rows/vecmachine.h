// Flat loops over arrays of machine numbers: double, quad (a double here),
// complex double and complex quad. The destination comes first; a count of 0 or
// less does nothing (sums give 0). Element-wise members accept a destination that
// is also an operand; the product-accumulate members need a distinct one.
// Comparisons give 1.0 for true and 0.0 for false.
#pragma once
#include <cstdint>
#include "coef/coef_numtypes.h"
#include "numbers/common/ratovf.h"

// double
void vdbl_add(double* r, const double* x, const double* y, int n);
// The scalar s comes by value here, unlike the quad members below, which take its address. The int
// count limits one call to 2147483647 elements.
void vdbl_mul_dbl(double* r, const double* x, double s, int n);
void vdbl_add_vdbl_ui(double* r, const double* x, const uint32_t* k, int n);
// An entry of k is at most 65535 in this form. Positions beyond that need the uint32_t form, since
// a larger value stored in a uint16_t wraps silently: 65536 becomes 0.
void vdbl_add_vdbl_usi(double* r, const double* x, const uint16_t* k, int n);
void vdbl_set_ui(double* r, const double* x, const uint32_t* k, int n);
// The result is returned, so nothing is accumulated into memory, and a count of 0 or less gives 0.
double vdbl_dotprod_ui(const double* x, const double* y, const uint32_t* k, int n);
double vdbl_dotprod_usi(const double* x, const double* y, const uint16_t* k, int n);
void vdbl_cmpeq_dbl(double* r, const double* x, double s, int n);
void vdbl_cmpne_dbl(double* r, const double* x, double s, int n);
// With x = {1, 2, 3} and s = 2 this gives {0.0, 1.0, 1.0}, while vdbl_cmpgt_dbl gives {0.0, 0.0,
// 1.0}: the two differ only where an element equals s.
void vdbl_cmpge_dbl(double* r, const double* x, double s, int n);
void vdbl_cmple_dbl(double* r, const double* x, double s, int n);
void vdbl_cmpgt_dbl(double* r, const double* x, double s, int n);
void vdbl_cmplt_dbl(double* r, const double* x, double s, int n);
void vdbl_cmplt(double* r, const double* x, const double* y, int n);
void vdbl_cmpgt(double* r, const double* x, const double* y, int n);
void vdbl_cmple(double* r, const double* x, const double* y, int n);
void vdbl_cmpge(double* r, const double* x, const double* y, int n);
// The operands are doubles like the results of the comparisons above, so masks can be combined
// without conversion, in place if wanted: r may be x or y.
void vdbl_cmpand(double* r, const double* x, const double* y, int n);
void vdbl_cmpor(double* r, const double* x, const double* y, int n);
void vdbl_erf(double* r, const double* x, int n);
void vdbl_erfc(double* r, const double* x, int n);
void vdbl_sign(double* r, const double* x, int n);
// r[i+j-a] += x[i]*y[j] for the index sums a <= i+j <= b (0 <= a), each cell
// taking its products in ascending i, each product and sum rounded; long
// operands through the transform of numbers/rows/dbl_fftmul.h, within the same
// error bound.
void vdbl_fmaccband(double* r, int64_t a, int64_t b, const double* x, int nx, const double* y, int ny);
// The same by the rows alone, whatever the lengths.
void vdbl_fmaccband_rows(double* r, int64_t a, int64_t b, const double* x, int nx, const double* y, int ny);
// This overload also serves quad, which is a double here and so has no declaration of its own
// further down. It adds into r, so r must hold its starting values before the call and must not
// overlap a or b.
void vfmaccnotr(double* r, const double* a, int na, const double* b, int nb);
// The const covers the table of row pointers and not the cells behind them, so the signature alone
// does not protect a and b from writes. Only na and nb are passed: no row length travels with the
// tables.
void pvfmaccnotr(double* const* r, double* const* a, int na, double* const* b, int nb);

// complex double
void vzdbl_mul_zdbl(complexe* r, const complexe* x, complexe s, int n);
void vzdbl_mul_dbl(complexe* r, const complexe* x, double s, int n);
void vdbl2vzdbl(complexe* r, const double* x, int n);
complexe vzdbl_dotprod_ui(const complexe* x, const complexe* y, const uint32_t* k, int n);
complexe vzdbl_dotprod_usi(const complexe* x, const complexe* y, const uint16_t* k, int n);
// In the mixed forms the part of the name before dotprod gives the type of x and the part after it
// the type of y. Both orders exist, so the arguments follow the name.
complexe vzdbl_dotprod_vdbl_ui(const complexe* x, const double* y, const uint32_t* k, int n);
complexe vzdbl_dotprod_vdbl_usi(const complexe* x, const double* y, const uint16_t* k, int n);
complexe vdbl_dotprod_vzdbl_ui(const double* x, const complexe* y, const uint32_t* k, int n);
complexe vdbl_dotprod_vzdbl_usi(const double* x, const complexe* y, const uint16_t* k, int n);
void vfmaccnotr(complexe* r, const complexe* a, int na, const complexe* b, int nb);
void pvfmaccnotr(complexe* const* r, complexe* const* a, int na, complexe* const* b, int nb);
// Mixed real and complex operands are declared for the pointer-table form only; the flat
// vfmaccnotr takes both operands of one type. The pointer types select the overload, and the
// result is complex in either order.
void pvfmaccnotr(complexe* const* r, complexe* const* a, int na, double* const* b, int nb);
void pvfmaccnotr(complexe* const* r, double* const* a, int na, complexe* const* b, int nb);

// quad
void vquad_add(double* r, const double* x, const double* y, int n);
void vquad_sub(double* r, const double* x, const double* y, int n);
void vquad_mul(double* r, const double* x, const double* y, int n);
void vquad_div(double* r, const double* x, const double* y, int n);
void vquad_pow(double* r, const double* x, const double* y, int n);
void vquad_neg(double* r, const double* x, int n);
// The single operand s is passed by address, so this signature equals that of vquad_add. Giving a
// lone value to vquad_add compiles, but reads past it as soon as n exceeds 1.
void vquad_add_quad(double* r, const double* x, const double* s, int n);
void vquad_sub_quad(double* r, const double* x, const double* s, int n);
void vquad_mul_quad(double* r, const double* x, const double* s, int n);
void vquad_div_quad(double* r, const double* x, const double* s, int n);
void vquad_pow_quad(double* r, const double* x, const double* s, int n);
// The name gives the operand order: s = 10 and y = {1, 4} give {9, 6} here, while vquad_sub_quad
// on the same values gives {-9, -6}. The parameter types are identical, so the compiler cannot
// catch a mix-up.
void quad_sub_vquad(double* r, const double* s, const double* y, int n);
void quad_div_vquad(double* r, const double* s, const double* y, int n);
void quad_pow_vquad(double* r, const double* s, const double* y, int n);
void vquad_pow_int(double* r, const double* x, int e, int n);
// The count is in elements, not bytes.
void vquad_setzero(double* r, int n);
// x is const, so this cannot exchange two arrays: only r is written.
void vquad_swap(double* r, const double* x, int n);
void vquad_add_vquad_ui(double* r, const double* x, const uint32_t* k, int n);
void vquad_add_vquad_usi(double* r, const double* x, const uint16_t* k, int n);
void vquad_set_ui(double* r, const double* x, const uint32_t* k, int n);
// With quad a double, source and result have the same element type here, so this direction loses
// no precision.
void vquad2vdbl(double* r, const double* x, int n);
void vdbl2vquad(double* r, const double* x, int n);
void vrat2vquad(double* r, const rationnel* x, int n);
// The element type of x selects between this and the rationnel overload.
void vrat2vquad(double* r, const ratovf* x, int n);
// An empty array has no position to report, so check that n is positive before using the result as
// an index.
int vquad_imaxabs(const double* x, int n);
double vquad_sum(const double* x, int n);
double vquad_prod(const double* x, int n);

// complex quad
void vzquad2vzdbl(complexe* r, const zquad* x, int n);
void vzdbl2vzquad(zquad* r, const complexe* x, int n);
// r has a real element type, so an imaginary part has no place in the result.
void vzquad2vquad(double* r, const zquad* x, int n);
void vquad2vzquad(zquad* r, const double* x, int n);
void vdbl2vzquad(zquad* r, const double* x, int n);
void vrat2vzquad(zquad* r, const rationnel* x, int n);
void vzrat2vzquad(zquad* r, const zratovf* x, int n);
void vzquad_sub(zquad* r, const zquad* x, const zquad* y, int n);
void vzquad_mul(zquad* r, const zquad* x, const zquad* y, int n);
void vzquad_neg(zquad* r, const zquad* x, int n);
void vzquad_add_zquad(zquad* r, const zquad* x, const zquad* s, int n);
void vzquad_sub_zquad(zquad* r, const zquad* x, const zquad* s, int n);
void vzquad_mul_zquad(zquad* r, const zquad* x, const zquad* s, int n);
void vzquad_div_zquad(zquad* r, const zquad* x, const zquad* s, int n);
// As in the real case, a name part without the leading v is one value passed by address, and the
// parts stand in operand order.
void zquad_sub_vzquad(zquad* r, const zquad* s, const zquad* y, int n);
void zquad_div_vzquad(zquad* r, const zquad* s, const zquad* y, int n);
void vzquad_add_vquad(zquad* r, const zquad* x, const double* y, int n);
void vzquad_mul_vquad(zquad* r, const zquad* x, const double* y, int n);
void vzquad_div_vquad(zquad* r, const zquad* x, const double* y, int n);
void vzquad_mul_quad(zquad* r, const zquad* x, const double* s, int n);
void vzquad_sub_quad(zquad* r, const zquad* x, const double* s, int n);
void vzquad_div_quad(zquad* r, const zquad* x, const double* s, int n);
void zquad_add_vquad(zquad* r, const zquad* s, const double* y, int n);
void zquad_sub_vquad(zquad* r, const zquad* s, const double* y, int n);
void zquad_mul_vquad(zquad* r, const zquad* s, const double* y, int n);
void zquad_div_vquad(zquad* r, const zquad* s, const double* y, int n);
void vquad_div_vzquad(zquad* r, const double* x, const zquad* y, int n);
void quad_div_vzquad(zquad* r, const double* s, const zquad* y, int n);
void quad_sub_vzquad(zquad* r, const double* s, const zquad* y, int n);
void vquad_div_zquad(zquad* r, const double* x, const zquad* s, int n);
void vquad_sub_zquad(zquad* r, const double* x, const zquad* s, int n);
void vzquad_pow_quad(zquad* r, const zquad* x, const double* s, int n);
void vzquad_pow_vquad(zquad* r, const zquad* x, const double* y, int n);
void zquad_pow_vquad(zquad* r, const zquad* s, const double* y, int n);
void vzquad_pow_int(zquad* r, const zquad* x, int e, int n);
// The parameters match those of vzquad_pow_int exactly, so only the name tells the two apart at a
// call.
void vzquad_pow_nint(zquad* r, const zquad* x, int e, int n);
void vzquad_setzero(zquad* r, int n);
void vfmaccnotr(zquad* r, const zquad* a, int na, const zquad* b, int nb);
void pvfmaccnotr(zquad* const* r, zquad* const* a, int na, zquad* const* b, int nb);
void pvfmaccnotr(zquad* const* r, zquad* const* a, int na, double* const* b, int nb);
void pvfmaccnotr(zquad* const* r, double* const* a, int na, zquad* const* b, int nb);

// Lowest set bit, 1-based, of a 128-bit value (two words, low first) or a 256-bit
// value (two 128-bit halves, low first); zero gives the width.
int zlk_ffs(const uint64_t (&x)[2]);
// {0, 0, 1, 0} gives 129, the first bit of the high half; zero gives 256.
int zlk_ffs(const uint64_t (&x)[4]);
