// The commands of the elliptic motion: the builders of its classical series
// and CleanEllip, and the conversions of tables of orbits.
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_lists.h"
#include "language/commands/cmd_numeric.h"
#include "language/interp/tree_int.h"
#include "numeric/elliptic/elliptic.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

namespace {

// A builder's command: echo and time display stay off while its statements run.
template <void (*BUILD)(int)>
void tree_ellip_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  // n is copied out because the slot is released before the builder runs.
  const int n = value[0].i;
  tree_run_ncleanres(tag, value, 1);
  // The values returned here are handed back after BUILD, in reverse order, so the caller's own
  // echo and time settings come back rather than being forced on.
  const int32_t echo = cctx->disable_Echo();
  const bool time = cctx->disable_TimeDisplay();
  BUILD(n);
  cctx->reenable_TimeDisplay(time);
  cctx->reenable_Echo(echo);
}

void tree_CleanEllip_int(t_cctx* cctx, int, treeabs*) { CleanEllip(cctx); }

}  // namespace

void ellip_cmd_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_ellip.inc"
  };
  tree_int_sethandlers(rows);
}

namespace {

// Null when the slot holds no object or an object other than an array; the conversions below
// receive that null as it is.
const t_tableau* array_slot(absrun_enum tag, const absrun_data& value) {
  return tree_cmd_isobject(tag) ? dynamic_cast<const t_tableau*>(value.obj) : nullptr;
}

// ell_to_xyz(elements, mu, P, V).
void tree_ell_to_xyz_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  // mu sits in slot 1 and must be a coefficient before value[1].c is read. A conversion error is
  // caught by the flag test below, which skips the computation.
  tree_cmd_tocoef(cctx, tag + 1, value + 1);
  // Both pointers start unset and are read only once tabnum_ellipx has returned true.
  t_tableau *pos, *vel;
  if (!zlk_errorflag() && tabnum_ellipx(cctx, array_slot(tag[0], value[0]), value[1].c, pos, vel)) {
    // P is assigned first. If that fails, V is left unassigned and vel, not yet handed over, is
    // deleted here.
    if (affect_elt_idcommon_dispose(cctx, value[2].elt, pos))
      affect_elt_idcommon_dispose(cctx, value[3].elt, vel);
    else
      vel->Vdelete();
  }
  tree_cmd_setresult(tag, value, 4, nullptr);
}

// xyz_to_ell(positions, velocities, mu, E).
void tree_xyz_to_ell_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  // mu is the third argument here, hence slot 2; the arrays occupy slots 0 and 1.
  tree_cmd_tocoef(cctx, tag + 2, value + 2);
  t_tableau* ell;
  // The error test comes first, so a failed conversion of mu never reaches the computation, and
  // ell is used only after success.
  if (!zlk_errorflag() &&
      tabnum_xyzkhqp(cctx, array_slot(tag[0], value[0]), array_slot(tag[1], value[1]), value[2].c, ell))
    affect_elt_idcommon_dispose(cctx, value[3].elt, ell);
  // Runs on success and failure alike: all four argument slots are covered and the result is null,
  // since the orbit table goes to the name in slot 3.
  tree_cmd_setresult(tag, value, 4, nullptr);
}

}  // namespace

void elliptidtab_cmd_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_elliptidtab.inc"
  };
  tree_int_sethandlers(rows);
}
