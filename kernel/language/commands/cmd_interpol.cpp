// The interpol command: its vectors in double precision, the interpolation,
// and the result in the mode's real vectors.
#include "language/commands/cmd_interpol.h"
#include "language/interp/tree_args.h"
#include "language/interp/tree_int.h"
#include "numbers/modes/modes.h"
#include "numeric/interpol/interpol.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"

namespace {

// interpol(method, x, y, t) and interpol(HERMITE, x, y, t, order): slot 0 the
// method's place, 1 - 3 real vectors of any kind, 4 the order (0 without).
void tree_interpol_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const auto method = static_cast<t_einterpol>(lpara_getinterpol(node->children, 1));
  const short real = modenum_gettabnumreel(cctx);
  if (real != IDF_VECDBL) zlk_runwarning(cctx, 10);
  const t_vecnumdbl* v[3] = {};
  t_vecnum* converted[3] = {};
  for (int k = 0; k < 3 && !zlk_errorflag(); ++k) {
    auto* o = static_cast<const t_vecnum*>(value[k + 1].obj);
    if (o->getFlag() == IDF_VECDBL) {
      v[k] = static_cast<const t_vecnumdbl*>(o);
    } else {
      converted[k] = zlk_vecnum_todbl(o);
      v[k] = static_cast<const t_vecnumdbl*>(converted[k]);
    }
  }
  t_vecnum* r = zlk_errorflag() ? nullptr : interpol(method, v[0], v[1], v[2], value[4].i);
  for (t_vecnum* c : converted)
    if (c) c->Vdelete();
  if (r && real != IDF_VECDBL) {
    t_vecnum* back = g_zlk_vecnum_vtable[real].modenum_convertcopy[IDF_VECDBL](r);
    r->Vdelete();
    r = back;
  }
  tree_run_ncleanres(tag, value, 5);
  if (!r) return;
  value->obj = r;
  *tag = kr_opaque;
}

}  // namespace

void interpol_cmd_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_interpol.inc"
  };
  tree_int_sethandlers(rows);
}
