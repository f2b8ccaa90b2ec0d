// Resultants of coefficients in their common main variable.
#pragma once
#include "runtime/records/records.h"

class t_cctx;

// Res_x(a, b) given the lowest and highest power of x in each operand (0 and 0
// for an operand free of x; otherwise a dense polynomial in x holding those
// powers); the operands are only read. The entry every pair of kinds starts
// with in the table, registered at start-up: the Sylvester determinant for a
// degree sum of 1 or 2, the hybrid Bezout one above; one for two constants,
// zero when one of them is zero. An operand that is no such polynomial is
// refused with error 473.
coef resultant_coef_multivariate_samevar(t_cctx* ctx, coef const* a, int lowa, int higha, coef const* b, int lowb,
                                         int highb);
// The determinant of the Sylvester matrix of order higha + highb by
// fraction-free elimination, for any degrees.
coef resultant_coef_multivariate_sylvester_samevar(t_cctx* ctx, coef const* a, int lowa, int higha, coef const* b,
                                                   int lowb, int highb);
// The determinant of the hybrid Bezout matrix of order max(higha, highb): by
// minors (in parallel from order 5 when the context could run so) up to
// k_resultant_minors_maxorder, whose cost grows exponentially with the order,
// and above it by fraction-free elimination, whose divisions are exact for
// polynomials over the GMP integers and rationals or the residues modulo a
// prime; for numbers that round (doubles, machine rationals that overflow into
// doubles) the dividing from the top of a polynomial loses the low
// coefficients, and a determinant without division (Berkowitz's) is taken.
coef resultant_coef_multivariate_hybridbezout_samevar(t_cctx* ctx, coef const* a, int lowa, int higha, coef const* b,
                                                      int lowb, int highb);
// The largest order of the hybrid Bezout matrix whose determinant is taken by
// minors; above it the elimination is faster and its memory grows only
// polynomially with the order.
constexpr int k_resultant_minors_maxorder = 6;
// Which determinant the hybrid Bezout matrix takes: as the order and the
// numbers say, or one of them whatever the order (the same value).
enum class t_resultant_det { automatic, minors, bareiss, divisionfree };
coef resultant_coef_hybridbezout_route(t_cctx* ctx, coef const* a, int lowa, int higha, coef const* b, int lowb,
                                       int highb, t_resultant_det how);
