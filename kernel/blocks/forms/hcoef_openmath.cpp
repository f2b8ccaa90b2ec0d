// Block series as OpenMath distributed polynomials: the ring of their
// variables over Q, then one term per non-zero element, blocks by ascending
// degree, each element written by its own kind followed by its exponents.
#include "blocks/forms/hcoef_openmath.h"
#include "blocks/core/blocks.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hdal_state.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "scscp/protocol/scscp_omi.h"

namespace {

// The payload's variables, series and count (both block payloads begin so);
// table(d) the exponent table of degree d.
template <class T>
int export_blocks(t_cctx* ctx, t_variable* const* var, int nvar, const Hterme* s, SCSCP_stFileclient** client,
                  bool flag, T table) {
  // Each write is chained on ok, so after the first failure nothing more is sent. On success every
  // application opened here is closed again: the outer one holds first the ring, then the list of
  // terms.
  bool ok = SCSCP_io_writebeginOMA(client, nullptr, nullptr);
  ok = ok && SCSCP_io_writeOMS(client, "polyd1", "DMP", nullptr, nullptr);
  ok = ok && SCSCP_io_writebeginOMA(client, nullptr, nullptr);
  ok = ok && SCSCP_io_writeOMS(client, "polyd1", "poly_ring_d_named", nullptr, nullptr);
  ok = ok && SCSCP_io_writeOMS(client, "fieldname1", "Q", nullptr, nullptr);
  for (int k = 0; ok && k < nvar; ++k) ok = SCSCP_io_writeOMV(client, var[k]->getName(), nullptr, nullptr);
  ok = ok && SCSCP_io_writeendOMA(client, nullptr);
  ok = ok && SCSCP_io_writebeginOMA(client, nullptr, nullptr);
  ok = ok && SCSCP_io_writeOMS(client, "polyd1", "SDMP", nullptr, nullptr);
  // A null series skips the loop but still gets its ring and an empty term list, so zero is a
  // complete object. Block d sits at d - degmin: with degmin 2, degree 5 is tab[3].
  for (int d = s ? s->degmin : 0; ok && s && d <= s->degmax; ++d) {
    const Hcoef& b = s->tab[d - s->degmin];
    if (!b.data) continue;
    const t_homogtabexp_base* t = table(d);
    auto zero = coef_kindrec(b.kind).Hcoef_cmp_egal0_indice;
    // A missing table or zero test ends the export with 0 at once, leaving the applications opened
    // above unclosed, as a failed write does.
    if (!t || !Hcell_ready(zero, coefvtable_default_Hcoef_cmp_egal0_indice, "Hcoef_export_openmath")) return 0;
    for (int i = 0; ok && i < b.count; ++i) {
      if (zero(&b, i)) continue;
      // The exponent table is indexed by the monomial's rank, not by storage position. In a
      // compacted block with positions 0, 3, 7, element i = 1 has rank 3; in a dense block the two
      // agree.
      const int r = b.compact == eBHTypeCompact_NO            ? i
                    : b.compact == eBHTypeCompact_SHORTINDICE ? functor_eBHTypeCompact_SHORTINDICE::get(&b, i)
                                                              : functor_eBHTypeCompact_INDICE::get(&b, i);
      // a view of the element: the block keeps it
      const coef e = Hextract(&b, i);
      ok = SCSCP_io_writebeginOMA(client, nullptr, nullptr);
      ok = ok && SCSCP_io_writeOMS(client, "polyd1", "term", nullptr, nullptr);
      if (ok) coef_rec(e).export_openmath(ctx, &e, client, flag);
      for (int k = 0; ok && k < nvar; ++k) {
        // The cast must match the table's cell width, since the base class pointer alone doesn't
        // tell 8-bit from 16-bit exponents.
        const unsigned x = t->get_size_storage() == 1 ? static_cast<const t_homogtabexp8*>(t)->get(r, k)
                                                      : static_cast<const t_homogtabexp16*>(t)->get(r, k);
        // Zero exponents are written too, because a reader matches them to the ring's variables by
        // place: x**2*z over (x, y, z) gives 2, 0, 1.
        ok = SCSCP_io_writeOMIint(client, (int)x, nullptr, nullptr);
      }
      ok = ok && SCSCP_io_writeendOMA(client, nullptr);
    }
  }
  ok = ok && SCSCP_io_writeendOMA(client, nullptr);
  return ok && SCSCP_io_writeendOMA(client, nullptr) ? 1 : 0;
}

}  // namespace

int Hcoef_export_openmath(t_cctx* ctx, coef const* c, SCSCP_stFileclient** client, bool flag) {
  const Hpoly& h = coef_hpoly(*c);
  return export_blocks(ctx, h.var, h.nvar, h.serie, client, flag, [](int d) -> const t_homogtabexp_base* {
    // The table is fetched only once the request for degree d has succeeded; null makes
    // export_blocks return 0.
    return g_homoginfo.Hrequest_tab_exp(d) ? g_homoginfo.Hgettabexpb(d) : nullptr;
  });
}

int HDAL_export_openmath(t_cctx* ctx, coef const* c, SCSCP_stFileclient** client, bool flag) {
  const HDALcoef& h = coef2type<HDALcoef>(*c);
  return export_blocks(ctx, h.var, h.nvar, h.serie, client, flag,
                       [&](int d) -> const t_homogtabexp_base* { return HDALrequest_tab_exp(d, h.altsum, h.parity); });
}
