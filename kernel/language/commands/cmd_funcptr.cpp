// Handlers that call the worker the dispatcher passes them.
#include "language/commands/cmd_funcptr.h"
#include "series/fractions/fractions.h"
#include "series/arith/arith.h"
#include "coef/coefkind.h"
#include "coef/coefvtable.h"
#include "numbers/modes/modes.h"
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_vars.h"
#include "language/interp/tree_int.h"
#include "runtime/system/system.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "numeric/arrays/arrays.h"

namespace {
// The type a refused operand is named by.
const char* slot_typename(absrun_enum tag, const absrun_data* value) {
  switch (tag) {
    case kr_opaque:
    case kr_nd_opaque: return value->obj ? value->obj->Vgettypename() : "";
    case kr_trmon:
    case kr_nd_trmon: return "TRMON";
    case kr_troncature:
    case kr_nd_troncature: return "TRONC";
    default: return "";
  }
}
}  // namespace

namespace {
void coef_func_1_arg(t_cctx* cctx, int index, treeabs* node, t_coef_func_1_arg f, const char* name, bool part) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_cmd_tocoef(cctx, tag, value);
  if (!zlk_errorflag() && *tag != kr_coef && *tag != kr_nd_coef)
    zlk_runerror(cctx, 516, name, slot_typename(*tag, value));
  if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 1);
  const int handover = *tag == kr_coef ? 1 : 0;
  const bool fraction = coef_hasdiv(&value->c);
  coef r = f(value->c, handover);
  // a polynomial part of a fraction is in the bare fraction variables, which
  // the session knows only as v/1: given back in that form, it combines with
  // the values the script builds from those variables (a block part stays)
  const bool polynomial = r.flag == BH_POLY || r.flag == BH_POLP || coefkind_isnumpoly(r.flag);
  if (part && fraction && polynomial) r = cdiv_creefromfrac(cctx, r, 0, *cctx->get1(), 1);
  value->c = r;
  *tag = kr_coef;
}
}  // namespace

void tree_coef_func_1_arg_int(t_cctx* cctx, int index, treeabs* node, t_coef_func_1_arg f, const char* name) {
  coef_func_1_arg(cctx, index, node, f, name, false);
}
void tree_coef_part_int(t_cctx* cctx, int index, treeabs* node, t_coef_func_1_arg f, const char* name) {
  coef_func_1_arg(cctx, index, node, f, name, true);
}

// The list of values is freed after the worker: the worker's result is a copy.
void tree_list_tabnum_coef_reel_func_int(t_cctx* cctx, int index, treeabs* node, t_list_tabnum_coef_reel_func f) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  auto* list = static_cast<t_simplelist<t_detidcommon*>*>(value->p);
  t_idcommon* r;
  try {
    r = list ? f(*list) : nullptr;
  } catch (...) {
    tree_run_ncleanres(tag, value, 1);  // memory refused (error 436)
    throw;
  }
  tree_run_ncleanres(tag, value, 1);
  if (!r) return;
  value->obj = r;
  *tag = kr_opaque;
}

void tree_list_tabnum_to_tabnum_func_int(t_cctx* cctx, int index, treeabs* node, t_list_tabnum_to_tabnum_func f) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  // the worker destroys the list whatever happens
  t_idcommon* r = f(static_cast<t_vectorptr<t_detidcommon*>*>(value->p));
  value->p = nullptr;
  if (!r) return absrun_setend(*tag, *value);
  value->obj = r;
  *tag = kr_opaque;
}

// Echo and timing are off while the worker runs: several of these workers run
// script statements of their own.
void tree_func_int_to_void_int(t_cctx* cctx, int index, treeabs* node, t_int_to_void_func f) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  *tag = kr_end;
  const int32_t n = value->i;
  const int32_t echo = cctx->disable_Echo();
  const bool time = cctx->disable_TimeDisplay();
  f(n);
  cctx->reenable_Echo(echo);
  cctx->reenable_TimeDisplay(time);
}

void tree_func_id_to_bool_int(t_cctx* cctx, int index, treeabs* node, t_id_to_bool_func f) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  if (*tag == kr_id_elt_tab_nom)
    *tag = kr_id_elt_tab;
  else if (*tag != kr_id_elt_tab)
    tree_runiceerror(1000, "tree_func_id_to_bool_int", "eparam[0]", *tag);
  // the worker only reads the reference
  tree_cmd_guarded(tag, value, 1, [&] { f(cctx, value->elt); });
  // A command statement leaves no value behind: the reference goes with it.
  tree_run_ncleanres(tag, value, 1);
}

void tree_func_id_msg_to_void_int(t_cctx* cctx, int index, treeabs* node, t_id_msg_to_void_func f) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const int count = lpara_getcount(node->children);
  const char* message;
  if (count >= 3) {
    message = tree_getchar_run(tag[2], value + 2);
  } else {
    absrun_setend(tag[2], value[2]);
    message = value[0].elt->getSyntax().getName();
  }
  if (count < 2) absrun_setend(tag[1], value[1]);
  // the worker only reads the reference, the name and the message
  tree_cmd_guarded(tag, value, 3, [&] {
    const char* filename = nullptr;
    if (count >= 2) {
      tree_default2opaque_run(cctx, tag + 1, value + 1);
      filename = tree_getchar_run(tag[1], value + 1);
    }
    f(cctx, value[0].elt, filename, message);
  });
  tree_getedparam_int(cctx, index, tag, value);
  tree_run_ncleanres(tag, value, 3);
}

// ---- bindings ----

namespace {
template <t_int_to_void_func F>
void int_to_void(t_cctx* cctx, int index, treeabs* node) {
  tree_func_int_to_void_int(cctx, index, node, F);
}
template <t_list_tabnum_to_tabnum_func F>
void list_to_value(t_cctx* cctx, int index, treeabs* node) {
  tree_list_tabnum_to_tabnum_func_int(cctx, index, node, F);
}
}  // namespace

void cmd_funcptr_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_funcptr.inc"
  };
  tree_int_sethandlers(rows);
}
