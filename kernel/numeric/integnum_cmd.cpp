// The commands integnum, integnumfcn and iternum: the arguments evaluated,
// the driver of the form called, and an array result made the expression's
// value.
#include "numeric/integnum_cmd.h"
#include <unistd.h>
#include <cstring>
#include "language/commands/cmd_lists.h"
#include "language/interp/tree_args.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_run.h"
#include "numeric/integnum_fcn.h"
#include "numeric/integnum_series.h"
#include "numeric/list_eq_integnum.h"
#include "numeric/tableau.h"
#include "numeric/vecnum.h"
#include "runtime/cctx.h"
#include "runtime/filename.h"
#include "runtime/id_elt.h"
#include "runtime/zlk_error.h"

namespace {

// The six leading numbers: t0, t1, step, eps, hmax, h.
struct t_six {
  double v[6];
};
t_six six(const absrun_data* value) {
  t_six s;
  for (int k = 0; k < 6; ++k) s.v[k] = value[k].d;
  return s;
}

// A file-name slot: the path, or null for an absent file.
const char* path_of(absrun_enum tag, const absrun_data& value) {
  if (!tree_cmd_isobject(tag) || !value.obj) return nullptr;
  if (t_filename::issametype(value.obj)) return static_cast<const t_filename*>(value.obj)->getfilenameaschar();
  return tree_cmd_slottext(tag, &value);
}

// A library slot: the name as the loader searches it, the working directory
// that a file name was resolved against taken off again.
const char* library_of(absrun_enum tag, const absrun_data& value) {
  const char* p = path_of(tag, value);
  char cwd[t_cctx::PATHSIZE];
  if (!p || !getcwd(cwd, sizeof cwd)) return p;
  const size_t n = strlen(cwd);
  return strncmp(p, cwd, n) == 0 && p[n] == '/' ? p + n + 1 : p;
}

t_idcommon* object_of(absrun_enum tag, const absrun_data& value) {
  if (tree_cmd_isobject(tag)) return value.obj;
  if (tag == kr_id_elt_tab || tag == kr_id_elt_tab_val_nd) return value.elt->getidc();
  return nullptr;
}

void mode_warning(t_cctx* cctx, int n) {
  if (cctx->getModenum() != NUMDBL) zlk_runwarning(cctx, n);
}

// integnum(t0, t1, step, eps, hmax, h, [file,] eqlist)
void tree_integnum_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  mode_warning(cctx, 7);
  const t_six s = six(value);
  auto* list = static_cast<list_eq_integnum*>(tag[7] == kr_list_eq_integnum ? value[7].p : nullptr);
  t_tableau* r = nullptr;
  if (list)
    r = integnum_array(cctx, s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5], list, path_of(tag[6], value[6]));
  tree_cmd_setresult(tag, value, 8, r);
}

// integnum(t0, t1, step, eps, hmax, h, [file,] proc, vector)
void tree_integnum_macro_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  mode_warning(cctx, 7);
  const t_six s = six(value);
  const auto* proc = static_cast<const t_macro*>(tag[7] == kr_macro ? value[7].p : nullptr);
  const t_idcommon* y0 = object_of(tag[8], value[8]);
  t_tableau* r = nullptr;
  if (proc && y0)
    r = integnum_macro(cctx, s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5], path_of(tag[6], value[6]), proc,
                       static_cast<const t_vecnum*>(y0), index + 9);
  tree_cmd_setresult(tag, value, 9, r);
}

// iternum(count, every, file, eqlist)
void tree_iternum_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  mode_warning(cctx, 8);
  auto* list = static_cast<list_eq_integnum*>(tag[3] == kr_list_eq_integnum ? value[3].p : nullptr);
  if (list) iternum(cctx, value[0].i, value[1].i, path_of(tag[2], value[2]), list);
  tree_cmd_setresult(tag, value, 4, nullptr);
}

// integnumfcn(t0, t1, step, eps, hmax, h, [file,] library, dlllist)
void tree_integnum_dll_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  mode_warning(cctx, 7);
  const t_six s = six(value);
  auto* list = static_cast<list_eq_integnum*>(tag[8] == kr_list_eq_integnum ? value[8].p : nullptr);
  const char* library = library_of(tag[7], value[7]);
  t_tableau* r = nullptr;
  if (list && library)
    r = integnum_fcn(cctx, s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5], list, path_of(tag[6], value[6]), library);
  tree_cmd_setresult(tag, value, 9, r);
}

// integnumfcn(t0, t1, step, eps, hmax, h, file, library, dlllist, evalnum, REAL, T1, x1, dx1, T2, x2, dx2)
void tree_integnum_dll_tabdata_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  mode_warning(cctx, 7);
  const t_six s = six(value);
  auto* list = static_cast<list_eq_integnum*>(tag[8] == kr_list_eq_integnum ? value[8].p : nullptr);
  const char* library = library_of(tag[7], value[7]);
  const t_idcommon* T1 = object_of(tag[9], value[9]);
  const t_idcommon* T2 = object_of(tag[12], value[12]);
  if (list && library && T1 && T2)
    integnum_fcn_tabdata(cctx, s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5], list, path_of(tag[6], value[6]),
                         library, T1, value[10].d, value[11].d, T2, value[13].d, value[14].d);
  tree_cmd_setresult(tag, value, 15, nullptr);
}

}  // namespace

void integnum_cmd_bind() {
  tree_int_sethandler(et_integnum, tree_integnum_int);
  tree_int_sethandler(et_integnum_macro, tree_integnum_macro_int);
  tree_int_sethandler(et_iternum, tree_iternum_int);
  tree_int_sethandler(et_integnum_dll, tree_integnum_dll_int);
  tree_int_sethandler(et_integnum_dll_tabdata, tree_integnum_dll_tabdata_int);
}
