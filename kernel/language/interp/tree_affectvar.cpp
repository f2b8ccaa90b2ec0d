// Binding of a name to a variable (name := variable): a new name becomes an
// alias of the variable, an existing alias is pointed at it.
#include "language/interp/tree_run_names.h"
#include "language/interp/tree_run.h"
#include "runtime/objects/objects.h"
#include "language/interp/idalias.h"
#include "runtime/errors/errors.h"

namespace {

bool holds_variable(absrun_enum tag, const absrun_data& value) {
  return (tag == kr_opaque || tag == kr_nd_opaque) && value.obj && value.obj->getFlag() == IDF_VARIABLE;
}
}  // namespace

void tree_affectvar_locrun(t_cctx* cctx, absrun_enum* tags, absrun_data* values, const t_tree_loc* loc) {
  switch (tags[0]) {
    case kr_id_elt_tab: {
      t_idcommon* target = values[0].elt->getidc();
      // Only an alias can be re-pointed; a procedure argument of another kind is refused.
      auto* alias = target && target->Visderived(IDF_MACROARG) ? dynamic_cast<t_idalias*>(target) : nullptr;
      // an element or a selection of an array of variables takes the variables
      // through the array's own assignment, which refuses anything else
      t_id_elt* ref = values[0].elt;
      t_idcommon* whole = zlk_ids2idc(ref->getSyntax());
      const bool isobj = (tags[1] == kr_opaque || tags[1] == kr_nd_opaque) && values[1].obj;
      if (alias && holds_variable(tags[1], values[1]))
        alias->set(cctx, values[1].obj);
      else if (whole && whole->getFlag() == IDF_TABVAR && ref->getcountaccessor() > 0 && isobj)
        whole->Vassign(cctx, ref->getaccessors(), ref->getcountaccessor(), values[1].obj, false);
      else
        zlk_runlocerror(cctx, *loc, 69);
      break;
    }
    case kr_id_elt_tab_nom:
      if (tags[1] == kr_nd_opaque && holds_variable(tags[1], values[1])) {
        t_idalias* alias = zlk_idalias_create(cctx, values[1].obj);
        if (affect_elt_idcommon_dispose(cctx, values[0].elt, alias)) tags[0] = kr_id_elt_tab;
      } else {
        zlk_runlocerror(cctx, *loc, 63);
      }
      break;
    default: zlk_runlocerror(cctx, *loc, 69); break;
  }
  tree_run_ncleanres(tags + 1, values + 1, 1);
  // After an error nobody reads the target: its reference is freed here.
  if (zlk_errorflag()) tree_run_ncleanres(tags, values, 1);
}
