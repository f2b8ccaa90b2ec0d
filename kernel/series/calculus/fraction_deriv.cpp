// Derivation of rational fractions by the quotient rule:
// (n/e)' = (n'e - e'n)/e^2, in the context's representation and truncation;
// integration of a fraction whose denominator is free of the variable.
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/fractions/cdiv_simplify.h"
#include "series/fractions/fraction.h"
#include "series/calculus/serie_deriv.h"
#include "series/calculus/serie_integ.h"

namespace {
// The quotient (n'e - e'n)/e^2 from the two derivatives (both consumed).
coef quotient(t_cctx* ctx, divisor d, int keep, coef dn, coef de) {
  coef A = zlk_mulcoef(ctx, dn, 0, cdiv_den(d), 1);
  coef B = zlk_mulcoef(ctx, de, 0, cdiv_num(d), keep);
  B = zlk_mulcoef(ctx, B, 0, *ctx->getneg1(), 1);
  coef N = zlk_addcoef(ctx, A, 0, B, 0);
  coef E = power_ui(keep ? copycoef(cdiv_den(d)) : cdiv_den(d), 2);
  if (!keep) cdiv_delete(d);
  return cdiv_simplifynumden(ctx, N, E);
}
}  // namespace

coef cdiv_der_partielle_rec(t_cctx* ctx, divisor& d, int keep, t_variable* x) {
  coef& n = cdiv_num(d);
  coef& e = cdiv_den(d);
  coef dn = coef_rec(n).der_partielle_rec(ctx, &n, 1, x);
  coef de = coef_rec(e).der_partielle_rec(ctx, &e, 1, x);
  return quotient(ctx, d, keep, dn, de);
}

coef cdiv_der_partielle(t_cctx* ctx, divisor d, int keep, t_variable* x) {
  return cdiv_der_partielle_rec(ctx, d, keep, x);
}

// The entries of the kind.
coef cdiv_der_partielle_rec_coef(t_cctx* ctx, coef* c, int keep, t_variable* x) {
  return cdiv_der_partielle_rec(ctx, coef2div(*c), keep, x);
}

// The angular pass in place: f (the factor of the levels above) multiplies
// the numerator's pass only.
void cdiv_der_partielle_varang_coef(coef* c, t_variable* x, t_variable*, coef* f) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  divisor d = coef2div(*c);
  coef A = copycoef(cdiv_num(d));
  zlk_der_angular_factor(ctx, &A, x, *f);
  coef B = copycoef(cdiv_den(d));
  zlk_der_angular_factor(ctx, &B, x, coef_zero());
  *c = quotient(ctx, d, 0, A, B);
}

// Integration in x of a fraction whose denominator is free of x: the
// numerator integrated over the same denominator (consumed). homog: x lies
// inside blocks, so the whole denominator is searched.
coef cdiv_integcoef_explivar(coef* c, t_variable* x, int homog) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  divisor d = coef2div(*c);
  const coef& e = cdiv_den(d);
  if ((homog && cdiv_denhasnvar(d, x, nullptr)) || (coef_idflag(e) != IDF_CONSTANTE && coef_getvarmostfact(&e) == x)) {
    zlk_runerror(ctx, 411, x->getDisplayName());
    cdiv_deleteall(d);
    return coef_zero();
  }
  coef n = integcoef_explivar(ctx, cdiv_num(d), x, homog);
  coef inv = cdiv_coef(cdiv_creefromden(cdiv_den(d), 0));
  cdiv_delete(d);
  if (zlk_errorflag()) {
    annulcoef(&n);
    annulcoef(&inv);
    return coef_zero();
  }
  return cdiv_mulnotr_coef(ctx, coef2div(inv), 0, n, 0);
}
