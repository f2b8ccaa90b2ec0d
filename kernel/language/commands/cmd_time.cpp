// Timing commands: "time_s" starts the timer, "time_l" prints the times since
// the last mark, "time_t" prints the totals and may store them into two names.
#include "coef/coefcree.h"
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_lists.h"
#include "language/interp/tree_int.h"
#include "runtime/objects/objects.h"
#include "runtime/console/console.h"
#include "series/values/values.h"

namespace {

void time_s_int(t_cctx*, int, treeabs*) { time_start(); }
void time_l_int(t_cctx*, int, treeabs*) { time_partial(); }

// The totals as two new constants: the CPU time (user + system) and the wall time.
void time_gettotal(t_idcommon** cpu, t_idcommon** wall) {
  double user, w, sys;
  time_total(&user, &w, &sys);
  *cpu = new t_constante(nullptr, coef_dbl2coef(user + sys));
  *wall = new t_constante(nullptr, coef_dbl2coef(w));
}

void time_t_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_resultargs(cctx, index, node, tag, value, {0, 1})) return;
  // the bare form: the totals are only printed
  if (!tree_cmd_slotref(tag[0], value[0]) || !tree_cmd_slotref(tag[1], value[1])) {
    double user, wall, sys;
    time_total(&user, &wall, &sys);
    return;
  }
  t_idcommon *cpu, *wall;
  time_gettotal(&cpu, &wall);
  if (affect_elt_idcommon_dispose(cctx, value[0].elt, cpu)) affect_elt_idcommon_dispose(cctx, value[1].elt, wall);
  else wall->Vdelete();
  tree_run_ncleanres(tag, value, 2);
}

}  // namespace

void cmd_time_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_time.inc"
  };
  tree_int_sethandlers(rows);
}
