// The commands of coefficient and exponent tables: a Fourier block to and from
// its tables (cfcoef_tabexp, invcfcoef_tabexp), and the series of a
// coefficient array and an exponent array (invcoef_tabexp).
#include "blocks/core/core.h"
#include "coef/coefutil.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_numeric.h"
#include "language/commands/cmd_lists.h"
#include "language/interp/tree_int.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

namespace {

// cfcoef_tabexp(p, c, e): the coefficients and the exponents of a Fourier
// block assigned to the two names, which must differ.
void tree_cfcoef_tabexp_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_resultargs(cctx, index, node, tag, value, {1, 2})) return;
  IDCOMMON2TEMPOBJ(cctx, tag, value);
  t_idcommon *r1 = nullptr, *r2 = nullptr;
  const bool coef = *tag == kr_coef || *tag == kr_nd_coef;
  if (!zlk_errorflag() && coef && cf_tabexpis(cctx, &value->c, r1, r2) && !zlk_errorflag()) {
    // zero without a declaration has no exponents: the name receives 0
    if (!r2) r2 = zlk_serie_zero();
    zlk_elt_assign(cctx, value[1].elt, r1, value[2].elt, r2, 265, "cfcoef_tabexp");
  } else {
    if (r1) r1->Vdelete();
    if (r2) r2->Vdelete();
  }
  tree_run_ncleanres(tag, value, 3);
}

// invcfcoef_tabexp(a): the Fourier block of an array or a numerical vector,
// zero after an error.
void tree_invcfcoef_tabexp_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  t_idcommon* o = *tag == kr_dettableau ? value->dettab.tab
                  : *tag == kr_opaque || *tag == kr_nd_opaque ? value->obj
                                                               : nullptr;
  coef r = coef_zero();
  if (o && o->getFlag() == IDF_TABLEAU) {
    r = cf_invtabexp_tab(cctx, o);
  } else if (o && (idflag_isrealvec(o->getFlag()) || idflag_iscplxvec(o->getFlag()))) {
    const int owned = *tag == kr_opaque;
    r = cf_invtabexp_tabnum(o, owned);
    if (owned) absrun_setend(*tag, *value);
  } else {
    zlk_runerror(cctx, 36);
  }
  tree_run_ncleanres(tag, value, 1);
  value->c = r;
  *tag = kr_coef;
}

}  // namespace

void tableau_cftabexp_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_cftabexp.inc"
  };
  tree_int_sethandlers(rows);
}

namespace {

// The array or vector a checked argument left in its slot.
t_idcommon* slot_array(absrun_enum tag, const absrun_data& value) {
  if (tag == kr_dettableau) return value.dettab.tab;
  return tag == kr_opaque || tag == kr_nd_opaque ? value.obj : nullptr;
}

// invcoef_tabexp(coefficients, exponents, variables): the series they make.
void tree_invcoef_tabexp_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  coef r = invcoef_tabexp(cctx, slot_array(tag[0], value[0]), slot_array(tag[1], value[1]),
                          static_cast<const couple*>(value[2].p));
  tree_run_ncleanres(tag, value, 3);
  if (zlk_errorflag()) return annulcoef(&r), void();
  value->c = r;
  *tag = kr_coef;
}

}  // namespace

void tableau_coeftabexp_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_coeftabexp.inc"
  };
  tree_int_sethandlers(rows);
}
