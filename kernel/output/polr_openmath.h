// OpenMath writer of the sparse (kind 1) and dense (kind 4) series polynomials.
#pragma once
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/records/records.h"
#include "scscp/protocol/scscp_omi.h"

// One polynomial level in the variable named x, for any container: each(f)
// hands f every term (degree, cell) in ascending degree, and each cell is
// written by its own kind. Non-zero when the last write succeeded.
template <class Each>
int polr_export_openmath_level(t_cctx* ctx, const char* x, SCSCP_stFileclient** client, bool multivariate,
                               Each each) {
  t_cctx* c = ctx ? ctx : t_cctx::getLocalCctx();
  const char* cd = multivariate ? "polyr" : "polyu";
  SCSCP_io_writebeginOMA(client, nullptr, nullptr);
  auto element = [&](const coef& e) { coef_rec(e).export_openmath(ctx, &e, client, multivariate); };
  if (!c || c->SCSCP_isallowed_cd(cd)) {
    SCSCP_io_writeOMS(client, cd, multivariate ? "poly_r_rep" : "poly_u_rep", nullptr, nullptr);
    SCSCP_io_writeOMV(client, x, nullptr, nullptr);
    each([&](int k, const coef& e) {
      SCSCP_io_writebeginOMA(client, nullptr, nullptr);
      SCSCP_io_writeOMS(client, cd, "term", nullptr, nullptr);
      SCSCP_io_writeOMIint(client, k, nullptr, nullptr);
      element(e);
      SCSCP_io_writeendOMA(client, nullptr);
    });
  } else {
    SCSCP_io_writeOMS(client, "arith1", "plus", nullptr, nullptr);
    each([&](int k, const coef& e) {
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

// The export_openmath cell of both kinds: the terms in ascending degree as
// "polyr" (multivariate) or "polyu" polynomial terms, or as an arith1 sum where
// the context does not allow that dictionary. Non-zero when the last write
// succeeded.
int polr_export_openmath_coef(t_cctx* ctx, coef const* c, SCSCP_stFileclient** client, bool multivariate);
