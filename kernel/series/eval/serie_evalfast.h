// Evaluation at a point in complex double: the series is walked once with
// machine numbers, nothing allocated on the way, powers taken as plain
// floating-point operations. Block coefficients (kinds 5, 6, 16) are handed to
// the block evaluator, which keeps per-point tables of monomial values; its
// life cycle belongs to the block layer and reaches coef_num through the hooks
// below.
#pragma once
#include "coef/coef_numtypes.h"
#include "numbers/machine/machine.h"
#include "runtime/records/records.h"

class HomogFastEval;
class t_cctx;
class t_serie;
struct list_varcoef;
struct list_varval;
struct list_var_lien;

// ---- the evaluator number: kind 2 a double, kind 3 a complex double; a
// result turns complex as soon as an operand is ----
inline numeric numeric_real(double d) {
  numeric r{};
  r.kind = 2;
  r.v.d = d;
  return r;
}
inline numeric numeric_cplx(complexe z) {
  numeric r{};
  r.kind = 3;
  r.v.z = z;
  return r;
}
inline complexe numeric_z(const numeric& a) { return a.kind == 3 ? a.v.z : complexe{a.v.d, 0.0}; }
inline numeric i_numeric_mul(numeric a, numeric b) {
  if (a.kind != 3 && b.kind != 3) return numeric_real(a.v.d * b.v.d);
  if (a.kind != 3) return numeric_cplx({a.v.d * b.v.z.re, a.v.d * b.v.z.im});
  if (b.kind != 3) return numeric_cplx({a.v.z.re * b.v.d, a.v.z.im * b.v.d});
  return numeric_cplx(i_compl_mul(a.v.z, b.v.z));
}
// IEEE arithmetic: a zero divisor gives infinities or NaN, no error.
inline numeric i_numeric_div(numeric a, numeric b) {
  if (a.kind != 3 && b.kind != 3) return numeric_real(a.v.d / b.v.d);
  if (b.kind != 3) return numeric_cplx(i_compl_divdoubl(a.v.z, b.v.d));
  if (a.kind != 3) {
    const double q = a.v.d / (b.v.z.re * b.v.z.re + b.v.z.im * b.v.z.im);
    return numeric_cplx({b.v.z.re * q, -b.v.z.im * q});
  }
  return numeric_cplx(i_compl_div(a.v.z, b.v.z));
}
inline void i_numeric_paddconst(numeric* a, numeric b) {
  if (a->kind != 3 && b.kind != 3) a->v.d += b.v.d;
  else *a = numeric_cplx(i_compl_add(numeric_z(*a), numeric_z(b)));
}
inline void i_numeric_padd(numeric* a, const numeric* b) { i_numeric_paddconst(a, *b); }

// A machine number as a coefficient: zero, a double, or a complex double
// (one whose imaginary part is exactly 0 is its real part).
coef i_numeric_2_coef(const numeric& v);
// A number coefficient as an evaluator number (real when it reads real).
numeric coef_2_numeric(const coef& c);

// ---- the walks; cells are the values of the variables the walk may meet,
// each found by its variable; every result is the value times m ----
numeric evalcoef_num_num(HomogFastEval* E, const coef* c, list_varval* cells, numeric m);
// A sparse recursive polynomial (kind 1).
numeric evalcoef_num_poly(HomogFastEval* E, const coef* c, list_varval* cells, numeric m);
// A dense recursive polynomial (kind 4) walked without recursion, degree 0
// first, then downwards, then upwards; nesting deeper than 51 levels is
// run-time error 133 and gives 0. Any other kind through its table entry.
numeric evalcoef_num_polh(HomogFastEval* E, const coef* c, list_varval* cells);
// The deepest nesting of dense polynomials the walk accepts.
constexpr int kEvalFastMaxLevels = 51;

// ---- the block evaluator's life cycle, registered by the block layer ----
struct t_fasteval_hooks {
  HomogFastEval* (*start)();
  // The series registered: the cells of its homogeneous variables (and their
  // links, when links is not null) are taken out of the caller's lists.
  void (*creelistvarval)(HomogFastEval* E, const t_serie* s, list_varval** values, list_var_lien** links);
  // New values read through the links from x (null: no link), then every
  // power and monomial value recomputed.
  void (*update)(HomogFastEval* E, const double* x);
  void (*end)(HomogFastEval* E);
};
void zlk_serie_setfasteval(const t_fasteval_hooks& h);
const t_fasteval_hooks& zlk_serie_fasteval();

// The value of s at L (one cell for every variable of s, as coef_num builds
// it) in complex double; nothing is consumed.
coef coef_num_fast(t_cctx* ctx, const t_serie* s, const list_varcoef* L);
