// The commands integnum, integnumfcn and iternum: the arguments evaluated,
// the driver of the form called, and an array result made the expression's
// value.
#include "language/commands/cmd_integnum.h"
#include <unistd.h>
#include <cstring>
#include "language/commands/cmd_lists.h"
#include "language/interp/tree_args.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_run.h"
#include "numeric/integrators/integrators.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "runtime/files/files.h"
#include "runtime/errors/errors.h"

namespace {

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

// What the integration commands share: the arguments evaluated, the mode
// warned of, the window t0, t1, step, eps, hmax, h and the output file (slot
// 6), and the list of equations where slot k holds one. False when the
// arguments failed.
struct t_integargs {
  absrun_enum* tag;
  absrun_data* value;
  double t0, t1, step, eps, hmax, h;
  const char* file;
  list_eq_integnum* eqlist(int k) const {
    return static_cast<list_eq_integnum*>(tag[k] == kr_list_eq_integnum ? value[k].p : nullptr);
  }
};
bool integargs(t_cctx* cctx, int index, treeabs* node, t_integargs& a) {
  if (!tree_cmd_args(cctx, index, node, a.tag, a.value)) return false;
  mode_warning(cctx, 7);
  const absrun_data* v = a.value;
  a.t0 = v[0].d, a.t1 = v[1].d, a.step = v[2].d, a.eps = v[3].d, a.hmax = v[4].d, a.h = v[5].d;
  a.file = path_of(a.tag[6], v[6]);
  return true;
}

// integnum(t0, t1, step, eps, hmax, h, [file,] eqlist)
void tree_integnum_int(t_cctx* cctx, int index, treeabs* node) {
  t_integargs a{};
  if (!integargs(cctx, index, node, a)) return;
  list_eq_integnum* list = a.eqlist(7);
  t_tableau* r = list ? integnum_array(cctx, a.t0, a.t1, a.step, a.eps, a.hmax, a.h, list, a.file) : nullptr;
  tree_cmd_setresult(a.tag, a.value, 8, r);
}

// integnum(t0, t1, step, eps, hmax, h, [file,] proc, vector)
void tree_integnum_macro_int(t_cctx* cctx, int index, treeabs* node) {
  t_integargs a{};
  if (!integargs(cctx, index, node, a)) return;
  const auto* proc = static_cast<const t_macro*>(a.tag[7] == kr_macro ? a.value[7].p : nullptr);
  const t_idcommon* y0 = object_of(a.tag[8], a.value[8]);
  t_tableau* r = nullptr;
  if (proc && y0)
    r = integnum_macro(cctx, a.t0, a.t1, a.step, a.eps, a.hmax, a.h, a.file, proc, static_cast<const t_vecnum*>(y0),
                       index + 9);
  tree_cmd_setresult(a.tag, a.value, 9, r);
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
  t_integargs a{};
  if (!integargs(cctx, index, node, a)) return;
  list_eq_integnum* list = a.eqlist(8);
  const char* library = library_of(a.tag[7], a.value[7]);
  t_tableau* r = nullptr;
  if (list && library) r = integnum_fcn(cctx, a.t0, a.t1, a.step, a.eps, a.hmax, a.h, list, a.file, library);
  tree_cmd_setresult(a.tag, a.value, 9, r);
}

// integnumfcn(t0, t1, step, eps, hmax, h, file, library, dlllist, evalnum, REAL, T1, x1, dx1, T2, x2, dx2)
void tree_integnum_dll_tabdata_int(t_cctx* cctx, int index, treeabs* node) {
  t_integargs a{};
  if (!integargs(cctx, index, node, a)) return;
  list_eq_integnum* list = a.eqlist(8);
  const char* library = library_of(a.tag[7], a.value[7]);
  const t_idcommon* T1 = object_of(a.tag[9], a.value[9]);
  const t_idcommon* T2 = object_of(a.tag[12], a.value[12]);
  const absrun_data* v = a.value;
  if (list && library && T1 && T2)
    integnum_fcn_tabdata(cctx, a.t0, a.t1, a.step, a.eps, a.hmax, a.h, list, a.file, library, T1, v[10].d, v[11].d,
                         T2, v[13].d, v[14].d);
  tree_cmd_setresult(a.tag, a.value, 15, nullptr);
}

}  // namespace

void integnum_cmd_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_integnum.inc"
  };
  tree_int_sethandlers(rows);
}
