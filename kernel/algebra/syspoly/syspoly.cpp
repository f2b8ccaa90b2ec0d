// The centre and half-width of a root's bounds.
#include "algebra/syspoly/syspoly.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

// Computes both values in wrappers bound to ctx, then releases them to the caller with moveid:
// exact bounds 1 and 4 give centre 5/2 and half-width 3/2.
void zlk_tableau_get_center_width2(t_cctx* ctx, const t_constante* lo, const t_constante* hi, t_idcommon*& centre,
                                   t_idcommon*& halfwidth) {
  const zlk::t_idobjectro a(ctx, lo), b(ctx, hi);
  const zlk::t_idobjectrw two(ctx, 2);
  zlk::t_idobjectrw c = (a + b) / two;
  zlk::t_idobjectrw h = (b - a) / two;
  if (zlk_errorflag() || !c.getid() || !h.getid()) {
    centre = halfwidth = nullptr;
    return;
  }
  centre = c.moveid();
  halfwidth = h.moveid();
}
