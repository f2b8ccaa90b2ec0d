// Commands that extract coefficients from a series, evaluate it at points or
// sum its terms: coef_ext(p, (x, n), ...), coef_num(p, (x, v), ...),
// coef_tab(p, c, e, x, ...), coef_tabexp(p, c, e, x, ...) (the inverse
// invcoef_tabexp is the arrays' own), coef_ang(p, (w, k), ...),
// evalnum(p, REAL, (x, t), ...) and sum(p[, "sort"][, "kahan"]).
#include <cstring>
#include "coef/clean.h"
#include "blocks/core/core.h"
#include "coef/coefutil.h"
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_lists.h"
#include "language/interp/tree_int.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "series/calculus/calculus.h"

namespace {

// The object's result into the first slot, cleaned; tagged as an object even
// when there is none.
void put_object(t_cctx* cctx, absrun_enum* tag, absrun_data* value, t_idcommon* r) {
  if (zlk_errorflag() && r) {
    r->Vdelete();
    r = nullptr;
  }
  value->obj = r ? r->Vcleancoef(cctx) : nullptr;
  *tag = kr_opaque;
}

// coef_ext(value, (x, n), ...) and coef_num(value, (x, v), ...): the value's
// own extraction, which takes the list over, and the value when it is a
// temporary.
template <class L, t_idcommon* (t_idcommon::*OP)(t_cctx*, L*, int)>
void tree_coef_list_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  try {
    tree_coef2opaque_run(cctx, tag, value);
  } catch (...) {
    // memory refused (error 436) for the value: the list goes with it
    tree_run_ncleanres(tag + 1, value + 1, 1);
    throw;
  }
  if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 2);
  t_idcommon* r = (value[0].obj->*OP)(cctx, static_cast<L*>(value[1].p), istemporary(tag[0]) ? 1 : 0);
  // the operand went to the operation when it was a temporary, the list always
  absrun_setend(tag[0], value[0]);
  absrun_setend(tag[1], value[1]);
  put_object(cctx, tag, value, r);
}

// coef_tab and coef_tabexp (value, c, e, variables): the two arrays assigned
// to the two names, which must differ (error 265 with the command's name).
template <bool (t_idcommon::*OP)(t_cctx*, const couple*, t_idcommon*&, t_idcommon*&)>
void tree_coef_tab_int(t_cctx* cctx, int index, treeabs* node, const char* name) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_resultargs(cctx, index, node, tag, value, {1, 2})) return;
  tree_coef2opaque_run(cctx, tag, value);
  t_idcommon *r1 = nullptr, *r2 = nullptr;
  if (!zlk_errorflag() &&
      (value[0].obj->*OP)(cctx, static_cast<const couple*>(value[3].p), r1, r2) && !zlk_errorflag())
    zlk_elt_assign(cctx, value[1].elt, r1, value[2].elt, r2, 265, name);
  else {
    if (r1) r1->Vdelete();
    if (r2) r2->Vdelete();
  }
  tree_run_ncleanres(tag, value, 4);
}
void tree_coef_tab_cmd(t_cctx* c, int i, treeabs* n) { tree_coef_tab_int<&t_idcommon::Vcoef_tab>(c, i, n, "coef_tab"); }
void tree_coef_tabexp_cmd(t_cctx* c, int i, treeabs* n) {
  tree_coef_tab_int<&t_idcommon::Vcoef_tabexp>(c, i, n, "coef_tabexp");
}

// coef_ang given the angle rather than its angular variable.
constexpr int ZLK_ERR_COEFANG_ANGLE = 1608;

// coef_ang(value, (w, k), ...): the coefficient of the multiples k of the
// angular variables w; a borrowed value stays with its owner.
void tree_coef_ang_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (!tree_cmd_coefarg(cctx, tag, value, node, 1)) return tree_run_ncleanres(tag, value, 2);
  // an angle's name would find no term: refused by name
  for (const list_varval* l = static_cast<const list_varval*>(value[1].p); l; l = l->next) {
    const t_variable* w = l->variable;
    if (!w || w->gettype() != t_variable::ekind_plain) continue;
    const list_variable* made = w->getdeplist();
    if (!made || !made->variable) continue;  // a plain variable: its multiple is its exponent
    zlk_runerror(cctx, ZLK_ERR_COEFANG_ANGLE, w->getDisplayName(), made->variable->getDisplayName(),
                 made->variable->getDisplayName());
    return tree_run_ncleanres(tag, value, 2);
  }
  const int keep = tag[0] == kr_nd_coef;
  // the list goes to the extraction, and the value when it is a temporary,
  // also when memory is refused (error 436) on the way
  auto* list = static_cast<list_varval*>(value[1].p);
  absrun_setend(tag[1], value[1]);
  if (!keep) tag[0] = kr_end;
  coef r = coef_ang(cctx, &value->c, list, keep);
  tree_run_ncleanres(tag, value, 2);
  if (zlk_errorflag()) return annulcoef(&r), void();
  value->c = clean_coef(cctx, r);
  *tag = kr_coef;
}

// evalnum(value, REAL or COMPLEX, (x, t), ...): the numerical vector of the
// values at the listed points.
void tree_evalnum_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (!tree_cmd_coefarg(cctx, tag, value, node, 1)) return tree_run_ncleanres(tag, value, 3);
  const int owned = tag[0] == kr_coef;
  t_idcommon* r =
      evalcoef_tabnum(cctx, &value->c, owned, static_cast<list_vartabnum*>(value[2].p), value[1].i);
  // the list went to the evaluation, and the value when it was a temporary
  absrun_setend(tag[2], value[2]);
  if (owned) tag[0] = kr_end;
  tree_run_ncleanres(tag, value, 3);
  put_object(cctx, tag, value, r);
}

// sum(value[, option][, option]): "sort" sorts the terms before summing,
// "kahan" compensates; any other option is error 600 (each one is looked at).
void tree_sum_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  int n = 1;
  for (const lparaabs* l = node->children->next; l; l = l->next) ++n;
  int method = t_idcommon::esum_plain;
  for (int k = n - 1; k >= 1; --k) {
    const auto* s = (tag[k] == kr_opaque || tag[k] == kr_nd_opaque) ? dynamic_cast<const t_chaine*>(value[k].obj)
                                                                      : nullptr;
    const char* text = s ? s->getBuffer() : "";
    if (!std::strcmp(text, "sort"))
      method |= t_idcommon::esum_sort;
    else if (!std::strcmp(text, "kahan"))
      method |= t_idcommon::esum_kahan;
    else
      zlk_runerror(cctx, 600, text);
  }
  tree_run_ncleanres(tag + 1, value + 1, n - 1);
  t_idcommon* r = nullptr;
  // a name is read where its value is (a copy only in another numeric mode's
  // kind): the sum reads the elements once, and reorders a copy of its own
  if (!zlk_errorflag()) {
    if (*tag == kr_id_elt_tab || *tag == kr_id_elt_tab_val_nd || *tag == kr_id_elt_tab_nom)
      tree_symboleval_nd_run(cctx, tag, value);
    else
      tree_coef2opaque_run(cctx, tag, value);
  }
  if (!zlk_errorflag()) {
    r = value->obj->Vsum(cctx, static_cast<t_idcommon::esum_method>(method), istemporary(*tag));
    absrun_setend(*tag, *value);
  }
  tree_run_ncleanres(tag, value, 1);
  if (zlk_errorflag() && r) r->Vdelete(), r = nullptr;
  value->obj = r;
  *tag = kr_opaque;
}

}  // namespace

void cmd_extract_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_extract.inc"
  };
  tree_int_sethandlers(rows);
}
