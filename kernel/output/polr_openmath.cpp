// OpenMath objects of the recursive series polynomials: one variable and its
// terms in ascending degree, each coefficient written by its own kind. The two
// kinds' records receive the writer when the table is initialised.
#include "output/polr_openmath.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "output/output_startup.h"

namespace {

// The terms of a sparse polynomial as they are stored.
template <class F>
void each_term(const polynome& p, F f) {
  for (const terme* t = p.getrootterm(); t; t = t->next) f(t->deg, t->c);
}
// Every cell of a dense polynomial from its lowest degree, zero cells included.
template <class F>
void each_term(const polplein& p, F f) {
  for (auto it = p.getiter(); it.end(); it.next()) f(it.getdegree(), *it.getcoef());
}

template <class P>
int polr_export_openmath(t_cctx* ctx, const P& poly, SCSCP_stFileclient** client, bool multivariate) {
  return polr_export_openmath_level(ctx, poly.getvar()->getName(), client, multivariate,
                                    [&](auto f) { each_term(poly, f); });
}

}  // namespace

int polr_export_openmath_coef(t_cctx* ctx, coef const* c, SCSCP_stFileclient** client, bool multivariate) {
  if (c->flag == BH_POLP) return polr_export_openmath(ctx, coef2polp(*c), client, multivariate);
  return polr_export_openmath(ctx, coef2poly(*c), client, multivariate);
}

namespace {
void polr_openmath(t_coef_vtable& r) { r.export_openmath = polr_export_openmath_coef; }
}  // namespace

void polr_openmath_register() {
  coef_vtable_register_kindcells({BH_POLY, polr_openmath, nullptr, nullptr});
  coef_vtable_register_kindcells({BH_POLP, polr_openmath, nullptr, nullptr});
}
