// Derivation and integration of block series (kinds 5 and 6) with respect to
// one of their homogeneous variables, and through the block variables that are
// exponentials of an angle. A derivative moves every block from degree d to
// d - 1, an integral to d + 1; the element kernels of the number kinds do the
// work block by block. A d'Alembert series moves to the class of its
// monomials' new alternating sum and parity.
//
// A kernel cell that a kind lacks is run-time error 473 naming it: the value
// becomes zero and the kernel goes on.
#pragma once
#include "coef/coef_reptypes.h"
#include "coef/hcoef.h"
#include "runtime/records/records.h"

class t_cctx;
struct t_homogtabexp_base;
class t_variable;

// The exponent table of degree d of the blocks of c (kind 5, or kind 6 in its
// class), built when missing; null after a run-time error.
const t_homogtabexp_base* Hclass_tabexp(const coef& c, int d);

// The block variables (count of them, in vars) that are exponentials of x:
// their number, and when there are any, their positions in ascending order and
// shallow copies of their arguments (sharing the dependence records' storage;
// both arrays are the caller's to free). None: two null arrays.
int Hfind_arvarang(int count, t_variable* const* vars, const t_variable* x, int** positions, coef** arguments);
int Hfind_varang(const Hpoly& h, const t_variable* x, int** positions, coef** arguments);
int HDALfind_varang(const HDALcoef& h, const t_variable* x, int** positions, coef** arguments);

// The derivative of one block src of degree `degree` into dst (the degree below,
// count elements in the table tabdst): a compacted src is moved into dst and
// derived there, a dense one written into dst, made or remade dense in src's
// kind when it does not fit. false after run-time error 473.
bool Hderiv_coef_nc(Hcoef* dst, Hcoef* src, int position, int degree, int nvar, const t_homogtabexp_base* tabsrc,
                    const t_homogtabexp_base* tabdst, int count);
// d/dx of a kind-5 or kind-6 value in place, x one of its variables; c is zero
// after an error.
void Hderiv_coef(t_cctx* ctx, coef* c, t_variable* x);
void HDALderiv_coef(t_cctx* ctx, coef* c, t_variable* x);
// d/dx of c, consumed: the block kinds through the drivers above (zero blocks
// dropped), every other kind through its own recursive derivative.
coef Hderdep_homog(t_cctx* ctx, coef* c, t_variable* x);

// The antiderivative of a kind-5 or kind-6 value in place with respect to one
// of its variables; zero after an error (219 past the maximum degree, 473).
void HDALinteg_coef(coef* c, t_variable* x);
// a times the antiderivative of c in place through the block variables that
// are exponentials of x, acc being the frequency gathered outside the block; a
// monomial of no frequency is secular and becomes itself times x. acc stays
// the caller's; it may be replaced by a/acc.
void HDALinteg_varang(t_cctx* ctx, coef* c, t_variable* x, coef* acc, int a);
