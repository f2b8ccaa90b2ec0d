// The root commands: roots_interval(p, REAL or COMPLEX, width, R [, vars])
// and roots_numeric(p, REAL or COMPLEX, limit, Z, E, F [, vars]). Each
// answers the number of roots found and assigns the arrays through the
// references; after an error nothing is assigned. An entry that finds no
// root may leave an output null: the name then gets the constant 0, as
// roots_interval answers no root.
#include "algebra/syspoly/syspoly.h"
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_lists.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_lists.h"
#include "language/interp/tree_args.h"
#include "language/interp/tree_int.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

namespace {

void result(absrun_enum* tag, absrun_data* value, t_idcommon* r) {
  if (zlk_errorflag()) {
    if (r) r->Vdelete();
    return;
  }
  value->obj = r;
  *tag = kr_opaque;
}
void drop(t_idcommon*& o) {
  if (o) o->Vdelete();
  o = nullptr;
}
t_idcommon* or_zero(t_idcommon* o) { return o ? o : new t_constante(nullptr, 0); }
// An answer handed to its assignment, which disposes of it: the caller holds
// it no more, whatever happens.
t_idcommon* handed(t_idcommon*& o) {
  t_idcommon* r = o;
  o = nullptr;
  return r;
}

void tree_roots_interval_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_resultargs(cctx, index, node, tag, value, {3})) return;
  t_idcommon *roots = nullptr, *n = nullptr;
  // memory refused (error 436) on the way: the arguments go with it
  tree_cmd_guarded(tag, value, 5, [&] {
    tree_coef2opaque_run(cctx, tag, value);
    if (zlk_errorflag()) return;
    const couple* vars = static_cast<const couple*>(value[4].p);
    const bool real = value[1].i != 0;
    try {
      n = roots_interval(cctx, value[0].obj, real, roots, value[2].d, vars);
    } catch (...) {
      drop(roots);  // an answer made before the refusal
      throw;
    }
  });
  // the answers not yet assigned and the arguments go with a refusal
  tree_cmd_guarded(tag, value, 5, [&] {
    try {
      if (n && !zlk_errorflag()) {
        if (!affect_elt_idcommon_dispose(cctx, value[3].elt, or_zero(handed(roots)))) drop(n);
      } else {
        drop(roots);
        drop(n);
      }
    } catch (...) {
      drop(roots);
      drop(n);
      throw;
    }
  });
  tree_run_ncleanres(tag, value, 5);
  result(tag, value, n);
}

void tree_roots_numeric_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_resultargs(cctx, index, node, tag, value, {3, 4, 5})) return;
  t_idcommon *z = nullptr, *e = nullptr, *f = nullptr, *n = nullptr;
  // memory refused (error 436) on the way: the arguments go with it
  tree_cmd_guarded(tag, value, 7, [&] {
    tree_coef2opaque_run(cctx, tag, value);
    if (!zlk_errorflag()) tree_cmd_polynomialarg(cctx, tag, value, "roots_numeric");
    if (zlk_errorflag()) return;
    const couple* vars = static_cast<const couple*>(value[6].p);
    const bool real = value[1].i != 0;
    try {
      n = vars ? value[0].obj->Vsolve_numeric(cctx, real, value[2].i, z, e, f, vars)
               : value[0].obj->Vroots_numeric(cctx, real, value[2].i, z, e, f);
    } catch (...) {
      drop(z), drop(e), drop(f);  // answers made before the refusal
      throw;
    }
  });
  // the answers not yet assigned and the arguments go with a refusal
  tree_cmd_guarded(tag, value, 7, [&] {
    try {
      if (n && !zlk_errorflag()) {
        // assigned in turn: a failed assignment keeps the later arrays from theirs
        if (!affect_elt_idcommon_dispose(cctx, value[3].elt, or_zero(handed(z)))) {
          drop(e), drop(f), drop(n);
        } else if (!affect_elt_idcommon_dispose(cctx, value[4].elt, or_zero(handed(e)))) {
          drop(f), drop(n);
        } else if (!affect_elt_idcommon_dispose(cctx, value[5].elt, or_zero(handed(f)))) {
          drop(n);
        }
      } else {
        drop(z), drop(e), drop(f), drop(n);
      }
    } catch (...) {
      drop(z), drop(e), drop(f), drop(n);
      throw;
    }
  });
  tree_run_ncleanres(tag, value, 7);
  result(tag, value, n);
}

}  // namespace

void cmd_roots_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_roots.inc"
  };
  tree_int_sethandlers(rows);
}
