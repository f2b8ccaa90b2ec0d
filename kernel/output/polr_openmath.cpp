// OpenMath objects of the recursive series polynomials: one variable and its
// terms in ascending degree, each coefficient written by its own kind. The two
// kinds' records receive the writer when the table is initialised.
#include "output/polr_openmath.h"
#include "coef/coefvtable.h"
#include "runtime/cctx.h"
#include "runtime/variable.h"
#include "scscp/protocol/scscp_omi.h"
#include "series/polplein.h"
#include "series/polynome.h"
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
  t_cctx* c = ctx ? ctx : t_cctx::getLocalCctx();
  const char* cd = multivariate ? "polyr" : "polyu";
  const char* x = poly.getvar()->getName();
  SCSCP_io_writebeginOMA(client, nullptr, nullptr);
  auto element = [&](const coef& e) { coef_rec(e).export_openmath(ctx, &e, client, multivariate); };
  if (!c || c->SCSCP_isallowed_cd(cd)) {
    SCSCP_io_writeOMS(client, cd, multivariate ? "poly_r_rep" : "poly_u_rep", nullptr, nullptr);
    SCSCP_io_writeOMV(client, x, nullptr, nullptr);
    each_term(poly, [&](int k, const coef& e) {
      SCSCP_io_writebeginOMA(client, nullptr, nullptr);
      SCSCP_io_writeOMS(client, cd, "term", nullptr, nullptr);
      SCSCP_io_writeOMIint(client, k, nullptr, nullptr);
      element(e);
      SCSCP_io_writeendOMA(client, nullptr);
    });
  } else {
    SCSCP_io_writeOMS(client, "arith1", "plus", nullptr, nullptr);
    each_term(poly, [&](int k, const coef& e) {
      SCSCP_io_writebeginOMA(client, nullptr, nullptr);
      SCSCP_io_writeOMS(client, "arith1", "times", nullptr, nullptr);
      element(e);
      SCSCP_io_writebeginOMA(client, nullptr, nullptr);
      SCSCP_io_writeOMS(client, "arith1", "power", nullptr, nullptr);
      SCSCP_io_writeOMV(client, x, nullptr, nullptr);
      SCSCP_io_writeOMIint(client, k, nullptr, nullptr);
      SCSCP_io_writeendOMA(client, nullptr);
      SCSCP_io_writeendOMA(client, nullptr);
    });
  }
  return SCSCP_io_writeendOMA(client, nullptr) ? 1 : 0;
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
