// Substitution in block series by extraction and Horner's scheme.
#include "blocks/calculus/hsubst.h"
#include "blocks/calculus/calculus.h"
#include "blocks/core/hterme.h"
#include "coef/coef_reptypes.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

namespace {
template <class P>
bool depends(const P& p, t_variable const* x) {
  for (int i = 0; i < p.nvar; ++i)
    if (p.var[i] == x) return true;
  return false;
}

// The degree of x never exceeds the highest total degree, so the scheme runs
// from there down to 0; degrees x does not reach extract zero.
template <class P>
coef Hsubstser(t_cctx* ctx, coef const* c, t_variable const* x, coef const* v) {
  const P& p = coef2type<P>(*c);
  if (!depends(p, x)) return copycoef(*c);
  const int top = p.serie ? p.serie->degmax : 0;
  coef r = coef_zero();
  coef value = *v;
  for (int d = top; d >= 0; --d) {
    list_varval* request = cree_varval(const_cast<t_variable*>(x), d, 0);
    coef e = coef_rec(*c).cherchecoef_ext(ctx, c, request);
    delete_listvarval(request);
    if (zlk_errorflag()) {
      annulcoef(&e);
      annulcoef(&r);
      return coef_zero();
    }
    zlk_fmacoef_par(ctx, &e, r, 0, value, 1, 0);
    r = e;
  }
  return r;
}

void hsubst_homog(t_coef_vtable& r) { r.substser = Hcoef_substser; }
void hsubst_hdal(t_coef_vtable& r) { r.substser = HDAL_substser; }
}  // namespace

coef Hcoef_substser(t_cctx* ctx, coef const* c, t_variable const* x, coef const* v, t_variable const*) {
  return Hsubstser<Hpoly>(ctx, c, x, v);
}
coef HDAL_substser(t_cctx* ctx, coef const* c, t_variable const* x, coef const* v, t_variable const*) {
  return Hsubstser<HDALcoef>(ctx, c, x, v);
}

void hsubst_register() {
  coef_vtable_register_kindcells({.kind = BH_HOMOG, .own = hsubst_homog});
  coef_vtable_register_kindcells({.kind = BH_HDAL, .own = hsubst_hdal});
}
