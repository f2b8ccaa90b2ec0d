// det, eigenvalues and eigenvectors: the value's own operations, which for an
// array run the matrix workers. The eigen problems are solved in doubles
// whatever the numeric mode; the commands warn when that loses precision.
#include "language/commands/cmd_matrix.h"
#include "language/commands/cmd_lists.h"
#include "language/interp/tree_int.h"
#include "numeric/matrices/matrices.h"
#include "runtime/objects/objects.h"

namespace {

// The operand as an object in slot 0; false (slots released) after an error.
// A named array is read where it lives, its elements not copied as values
// (those the numeric mode changes are copied by the array itself).
bool matrix_operand(t_cctx* cctx, absrun_enum* tag, absrun_data* value, int n) {
  tree_cmd_borrownamed(cctx, tag, value, IDF_TABLEAU);
  tree_coef2opaque_run(cctx, tag, value);
  if (!zlk_errorflag() && tree_cmd_isobject(*tag)) return true;
  tree_run_ncleanres(tag, value, n);
  return false;
}

// The slots released; slot 0 holds r unless an error is pending.
void matrix_result(absrun_enum* tag, absrun_data* value, int n, t_idcommon* r) {
  if (zlk_errorflag() && r) {
    r->Vdelete();
    r = nullptr;
  }
  tree_cmd_setresult(tag, value, n, r);
}

// det(M), det(M, method).
void tree_det_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const int n = lpara_getitem(node->children, 2) ? 2 : 1;
  if (!matrix_operand(cctx, tag, value, n)) return;
  const char* method = n == 2 ? tree_cmd_slottext(tag[1], value + 1) : nullptr;
  matrix_result(tag, value, n, value->obj->Vdet(cctx, 0, method));
}

// eigenvalues(M): in the numeric mode's representation.
void tree_eigenvalues_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (!matrix_operand(cctx, tag, value, 1)) return;
  if (matrix_eigenv_iscomputation_usingdbl(cctx)) zlk_runwarning(cctx, 6);
  t_idcommon* r = value->obj->Veigenvalues(cctx, 0);
  if (r && !zlk_errorflag() && t_cctx::modenumof(cctx) != NUMDBL) r = r->Vupdatevalue(cctx, false);
  matrix_result(tag, value, 1, r);
}

// eigenvectors(M, V), eigenvectors(M, V, L): the eigenvectors as the columns
// of V and the eigenvalues in L, two different names.
void tree_eigenvectors_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_resultargs(cctx, index, node, tag, value, {1, 2})) return;
  // the two-name form has an empty third slot
  const int n = 3;
  const bool both = tag[2] != kr_end;
  if (!matrix_operand(cctx, tag, value, n)) return;
  if (matrix_eigenv_iscomputation_usingdbl(cctx)) zlk_runwarning(cctx, 9);
  t_idcommon *vectors = nullptr, *values = nullptr;
  if (value->obj->Veigenvectors(cctx, &vectors, both ? &values : nullptr, 0)) {
    if (both)
      zlk_elt_assign(cctx, value[1].elt, vectors, value[2].elt, values, 285, "eigenvectors");
    else
      affect_elt_idcommon_dispose(cctx, value[1].elt, vectors);
  }
  tree_run_ncleanres(tag, value, n);
}

}  // namespace

void matrix_cmd_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_matrix.inc"
  };
  tree_int_sethandlers(rows);
}
