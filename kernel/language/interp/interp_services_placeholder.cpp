// Stand-ins for the procedure arguments and the command bindings that the
// interpreter core calls, until their subsystems land. No procedure argument exists
// before then, so the argument accessors are never reached.
#include <cstring>
#include "language/interp/arbreid.h"
#include "language/interp/macroarg.h"
#include "language/interp/interp_services.h"
#include "language/interp/tree_run.h"
#include "runtime/id_elt.h"
#include "runtime/idcommon.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"
#include "runtime/zlk_state.h"
#include "language/frontend/treesharedcode.h"
#include "language/interp/runpile.h"
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treeabs.h"
#include "runtime/cctx.h"

// The name becomes a series variable; the new reference is recorded in use.
ZLK_PLACEHOLDER void tree_crevar_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  t_id_elt* ref = value->elt;
  t_identificateur_syntaxe& ids = ref->getSyntax();
  t_arbreid* node = insere_elt_arbre_id(cctx, ids.getName(), 2, nullptr, ids.getInsertTree());
  if (!node) {
    zlk_runerror(cctx, 86, ids.getName());
    return;
  }
  ids.setName(node->getName());
  ids.setNode(node);
  *tag = kr_id_elt_tab;
  tree_run_addIdUsed(cctx, ref);
}

// Arrays of variables and series variables are not there yet: nothing to select.
ZLK_PLACEHOLDER t_idcommon* tree_tabvar_extract(t_cctx*, t_idcommon*, t_id_elt*) { return nullptr; }
ZLK_PLACEHOLDER t_variable* tree_serie_monomial_x1(t_cctx*, t_idcommon*) { return nullptr; }

ZLK_PLACEHOLDER void tree_close_file_double() {}

// Variables defined from a base variable (expi) do not exist yet.
ZLK_PLACEHOLDER void tree_conjugate_definition(t_cctx*, t_variable*, t_variable*) {}
// Timing of statements is not there yet.

// A comment statement prints its text, without delimiters, when comment display is on.
ZLK_PLACEHOLDER void tree_commentaire_int(t_cctx* cctx, int, treeabs* node) {
  const elt_runpile* pile = tree_run_getpile(cctx);
  const treesharedcode* code = pile->code;
  if (!code || !code->text || !cctx->getCommentDisplay()) return;
  const int s = node->loc.tl_first_offset, e = node->loc.tl_last_offset;
  if (s < 0 || e >= code->length || e < s + 1) return;
  const int last = code->text[e - 1] == '*' && code->text[e] == '/' ? e - 2 : e - 1;
  for (int k = s + 2; k <= last; ++k) fputc(code->text[k], g_stdout);
  fputc('\n', g_stdout);
}
