// Commands that turn one series into another by a substitution, a derivation
// or an integration, a reversion or a rewriting by powers of eps: subst(p, x, v),
// substvar(p, (x, y), ...), substpow(p, x, a, v, keep), deriv(p, x),
// integ(p, x), div(a, b, q, r), coef_factor(f, F, E), reverse(p, y),
// resultant(a, b, x [, p]),
// puismin(p, x), puismax(p, x), sereps(p, eps, r) and invsereps(p, eps, r);
// the Poisson brackets {a, b}
// and #[a, b]; the declarations of fraction simplification
// simplify(substpow, x, n, c) and fracvar(x, ...); and the series built from
// angles and vectors angmul(p, w, a), y = expi(x, a, b) and sertrig(a, f, x).
#include <cmath>
#include "coef/clean.h"
#include "coef/coefutil.h"
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_lists.h"
#include "language/commands/cmd_vars.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_run_names.h"
#include "numbers/modes/modes.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "series/fractions/fractions.h"
#include "series/calculus/calculus.h"
#include "series/angles/angles.h"

namespace {

// The command's result r into the first slot, cleaned when asked (then a
// missing result stores nothing); after a failure it is dropped.
void put_result(t_cctx* cctx, absrun_enum* tag, absrun_data* value, t_idcommon* r, bool clean) {
  if (zlk_errorflag() || (clean && !r)) {
    if (r) r->Vdelete();
    return;
  }
  value->obj = clean ? r->Vcleancoef(cctx) : r;
  *tag = kr_opaque;
}

// subst(series, what, value): what is a variable, an array of variables or a
// series equal to a variable; the worker is the identifier table's.
// An array declared by dim given as the variables of subst: it holds values
// (none yet, or not all variables); the variables come from dimvar.
constexpr int ZLK_ERR_SUBST_VALUE_ARRAY = 1507;

bool values_array(const t_idcommon* x) {
  if (x->getFlag() != IDF_TABLEAU) return false;
  const auto* t = static_cast<const t_tableau*>(x);
  for (int32_t i = 0; i < t->getSize(); ++i)
    if (!t->getid(i) || t->getid(i)->getFlag() != IDF_VARIABLE) return true;
  return false;
}

void tree_subst_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_coef2opaque_run(cctx, tag, value);
  if (!zlk_errorflag()) tree_operande2opaque_run(cctx, tag + 1, value + 1);
  if (!zlk_errorflag()) tree_coef2opaque_run(cctx, tag + 2, value + 2);
  t_idcommon* r = nullptr;
  if (!zlk_errorflag() && values_array(value[1].obj)) {
    const char* name = value[1].obj->getName() ? value[1].obj->getName() : "X";
    zlk_runerror(cctx, ZLK_ERR_SUBST_VALUE_ARRAY, name, name);
  } else if (!zlk_errorflag()) {
    r = zlk_id_subst(cctx, value[0].obj, value[1].obj, value[2].obj);
  }
  tree_run_ncleanres(tag, value, 3);
  put_result(cctx, tag, value, r, false);
}

// substpow(series, what, a, value, keep): what^a replaced by value; keep
// leaves the terms below what^a as they are.
void tree_substpow_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_coef2opaque_run(cctx, tag, value);
  if (!zlk_errorflag()) tree_operande2opaque_run(cctx, tag + 1, value + 1);
  if (!zlk_errorflag()) tree_coef2opaque_run(cctx, tag + 3, value + 3);
  t_idcommon* r = nullptr;
  if (!zlk_errorflag())
    r = zlk_id_substpow(cctx, value[0].obj, value[1].obj, value[2].i, value[3].obj, value[4].i);
  tree_run_ncleanres(tag, value, 5);
  put_result(cctx, tag, value, r, false);
}

// substvar(series, (x, y), ...): the pair list is built in the substitution
// mode. A pair given twice is a run-time error (21) that leaves it out: the
// others are still substituted, and the error stands, so that the statement
// fails like any other and a try block catches it.
void tree_substvar_int(t_cctx* cctx, int index, treeabs* node) {
  const int n = tree_cmd_clearargs(cctx, index, node->children);
  if (n != 2) return tree_cmd_dropargs(cctx, index, n);
  para_int(cctx, index, node->children->item);
  if (tree_cmd_stopped(cctx)) return tree_cmd_dropargs(cctx, index, n);
  eval_pair_list(cctx, index + 1, node->children->next, 1);
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  // the builder keeps its list after an element it refused, and only then
  const int failed = zlk_errorflag();
  if (failed && tag[1] == kr_couple && !cctx->getStopLoop()) zlk_seterrorflag(0);
  if (!pair_list_kept(cctx, index + 1)) return tree_run_ncleanres(tag, value, 1);
  tree_coef2opaque_run(cctx, tag, value);
  if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 2);
  t_idcommon* r = value[0].obj->Vsubstvar(cctx, static_cast<const couple*>(value[1].p), istemporary(tag[0]) ? 1 : 0);
  // the operand went to the operation when it was a temporary
  absrun_setend(tag[0], value[0]);
  tree_run_ncleanres(tag + 1, value + 1, 1);
  put_result(cctx, tag, value, r, false);
  if (failed) zlk_seterrorflag(failed);
}

// reverse(series, variable), puismin and puismax: the operation of the
// series' object, the result cleaned; nothing stored when it gives nothing.
template <t_idcommon* (t_idcommon::*OP)(t_cctx*, const t_variable*) const>
void tree_series_var_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_cmd_guarded(tag, value, 2, [&] {
    tree_coef2opaque_run(cctx, tag, value);
    t_idcommon* r = nullptr;
    if (!zlk_errorflag()) r = (value[0].obj->*OP)(cctx, static_cast<const t_variable*>(value[1].obj));
    tree_run_ncleanres(tag, value, 2);
    put_result(cctx, tag, value, r, true);
  });
}

// deriv(series, variable) and integ(series, variable): the derivative or the
// primitive, cleaned; a temporary operand goes to the operation; nothing
// stored when it fails.
template <t_idcommon* (t_idcommon::*OP)(t_cctx*, t_variable*, int)>
void tree_calculus_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_cmd_guarded(tag, value, 2, [&] {
    tree_coef2opaque_run(cctx, tag, value);
    if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 2);
    t_idcommon* o = value[0].obj;
    const int temporary = istemporary(tag[0]) ? 1 : 0;
    absrun_setend(tag[0], value[0]);
    t_idcommon* r = (o->*OP)(cctx, static_cast<t_variable*>(value[1].obj), temporary);
    tree_run_ncleanres(tag + 1, value + 1, 1);
    put_result(cctx, tag, value, r, true);
  });
}
void tree_deriv_int(t_cctx* cctx, int index, treeabs* node) {
  tree_calculus_int<&t_idcommon::Vderiv>(cctx, index, node);
}

// div(a, b, q, r): the Euclidean division of a by b, the quotient and the
// remainder assigned through the two references (the names may be new).
void tree_div_euclid_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  tree_cmd_guarded(tag, value, 4, [&] {
    tree_coef2opaque_run(cctx, tag, value);
    if (!zlk_errorflag()) tree_coef2opaque_run(cctx, tag + 1, value + 1);
    for (int k = 0; k < 2 && !zlk_errorflag(); ++k) tree_cmd_polynomialarg(cctx, tag + k, value + k, "div");
    if (!zlk_errorflag()) zlk_ids_div_euclid(cctx, value[0].obj, value[1].obj, value[2].elt, value[3].elt);
    tree_run_ncleanres(tag, value, 4);
  });
}

// coef_factor(f, F, E): the factors of f and their multiplicities assigned
// through the two references, which must differ (error 265). After an error
// neither is assigned.
void tree_coef_factor_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  tree_cmd_guarded(tag, value, 3, [&] {
    // the polynomial is only read: a named one is not copied
    tree_cmd_borrownamed(cctx, tag, value, IDF_SERIE);
    tree_coef2opaque_run(cctx, tag, value);
    if (!zlk_errorflag()) tree_cmd_polynomialarg(cctx, tag, value, "coef_factor");
    t_idcommon *factors = nullptr, *powers = nullptr;
    if (!zlk_errorflag()) value[0].obj->Vfactorize(cctx, factors, powers);
    if (zlk_errorflag()) {
      if (factors) factors->Vdelete();
      if (powers) powers->Vdelete();
    } else if (factors && powers) {
      zlk_elt_assign(cctx, value[1].elt, factors, value[2].elt, powers, 265, "coef_factor");
    } else if (factors) {
      affect_elt_idcommon_dispose(cctx, value[1].elt, factors);
    } else if (powers) {
      affect_elt_idcommon_dispose(cctx, value[2].elt, powers);
    }
    tree_run_ncleanres(tag, value, 3);
  });
}

// stat(name [, option [, option]]): the statistics of the named identifier,
// the options (lowest or highest powers) as its type reads them.
void tree_stat_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const int n = tree_getcount(node);
  const char* words[2] = {nullptr, nullptr};
  for (int i = 1; i < n && i <= 2; ++i) words[i - 1] = tree_getchar_run(tag[i], value + i);
  const bool ref = tag[0] == kr_id_elt_tab || tag[0] == kr_id_elt_tab_val_nd;
  if (!zlk_errorflag() && ref && value[0].elt) zlk_stat_adr(cctx, value[0].elt, n - 1, words);
  tree_run_ncleanres(tag, value, n);
}

// gcd(a, b): the gcd through the identifier type table, both operands kept by
// the operation (a temporary one is released here); nothing after an error.
struct t_tree_gcd {
  void interp(t_cctx* cctx, t_idcommon*& r, t_idcommon* a, bool at, t_idcommon* b, bool bt) {
    try {
      if (zlk_id_vtable_hasrows(a, b)) r = zlk_id_gcd(cctx, a, 0, b, 0);
    } catch (...) {
      // memory refused (error 436): the temporaries go as on return
      zlk_id_drop(a, at, b, bt);
      throw;
    }
    zlk_id_drop(a, at, b, bt);
  }
};
void tree_gcd_int(t_cctx* cctx, int index, treeabs* node) {
  tree_generic_code_int<t_tree_bin2op<t_tree_gcd>>(cctx, index, node);
}

// resultant(a, b, x [, p]): the resultant in x through the identifier type
// table, modulo p when it is given. Operands that are temporaries go to the
// operation, their slots left empty; nothing is stored after an error.
void tree_resultant_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const int n = tree_getcount(node);
  tree_coef2opaque_run(cctx, tag, value);
  if (!zlk_errorflag()) tree_coef2opaque_run(cctx, tag + 1, value + 1);
  // a fraction with a variable in its denominator is the resultant's own refusal
  for (int k = 0; k < 2 && !zlk_errorflag(); ++k) tree_cmd_polynomialarg(cctx, tag + k, value + k);
  t_idcommon* r = nullptr;
  if (!zlk_errorflag() && zlk_id_vtable_hasrows(value[0].obj, value[1].obj)) {
    // the grammar leaves the fourth slot empty when no modulus is written
    const bool modular = n == 4 && tag[3] == kr_entierlong;
    const long long p = modular ? (long long)value[3].l : 0;
    const int at = istemporary(tag[0]) ? 1 : 0, bt = istemporary(tag[1]) ? 1 : 0;
    r = zlk_id_resultant(cctx, value[0].obj, at, value[1].obj, bt, static_cast<t_variable*>(value[2].obj),
                         modular ? &p : nullptr);
    if (at) absrun_setend(tag[0], value[0]);
    if (bt) absrun_setend(tag[1], value[1]);
  }
  tree_run_ncleanres(tag, value, n);
  put_result(cctx, tag, value, r, false);
}

// sereps and invsereps (series, eps variable, ratio): the ratio of sereps lies
// in [-1, 1] (error 47 at its place otherwise); the series' object rewrites
// itself, taking the operand when it is a temporary.
template <bool FOLD>
void tree_sereps_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_coef2opaque_run(cctx, tag, value);
  const double eps = value[2].d;
  // a NaN ratio is refused with the others
  if (!zlk_errorflag() && !FOLD && !(std::fabs(eps) <= 1.0)) {
    const treeabs* third = lpara_gettree(node->children, 3);
    zlk_runlocerror(cctx, third ? third->loc : node->loc, 47, eps);
  }
  if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 3);
  t_variable* v = static_cast<t_variable*>(value[1].obj);
  const int temporary = istemporary(tag[0]) ? 1 : 0;
  t_idcommon* r = FOLD ? value[0].obj->Vinvsereps(cctx, v, eps, temporary)
                       : value[0].obj->Vsereps(cctx, v, eps, temporary);
  // the operand went to the operation when it was a temporary
  absrun_setend(tag[0], value[0]);
  tree_run_ncleanres(tag + 1, value + 1, 2);
  put_result(cctx, tag, value, r, false);
}

void tree_integ_int(t_cctx* cctx, int index, treeabs* node) {
  tree_calculus_int<&t_idcommon::Vinteg>(cctx, index, node);
}

// {a, b} and #[a, b]: the Poisson bracket, the second one computed under the
// active truncation.
template <int TRUNCATED>
void tree_crochet_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_cmd_guarded(tag, value, 2, [&] {
    tree_coef2opaque_run(cctx, tag, value);
    if (!zlk_errorflag()) tree_coef2opaque_run(cctx, tag + 1, value + 1);
    // a fraction with a variable in its denominator is the resultant's own refusal
    for (int k = 0; k < 2 && !zlk_errorflag(); ++k) tree_cmd_polynomialarg(cctx, tag + k, value + k);
    t_idcommon* r = nullptr;
    if (!zlk_errorflag()) r = zlk_id_crochet_poisson(value[0].obj, value[1].obj, TRUNCATED);
    tree_run_ncleanres(tag, value, 2);
    put_result(cctx, tag, value, r, true);
  });
}

// The coefficient of a slot as a value of its own: an owned one is taken, a
// borrowed one copied.
coef own_coef(absrun_enum* tag, absrun_data* value) {
  coef c = takecoef(&value->c, *tag == kr_nd_coef);
  absrun_setend(*tag, *value);
  return c;
}

// simplify(substpow, x, n, c): the rule x^n -> c for the denominators of
// fractions; the rule keeps its own copy of c.
void tree_simplify_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (!tree_cmd_coefarg(cctx, tag + 3, value + 3, node, 4)) return tree_run_ncleanres(tag, value, 4);
  t_variable* v = static_cast<t_variable*>(value[1].obj);
  const int power = value[2].i;
  coef c = own_coef(tag + 3, value + 3);
  tree_run_ncleanres(tag, value, 3);
  cdiv_simplifydeclaresubstpow(v, power, c);
}

// fracvar(x, y, ...): the listed variables stay fractions over 1.
void tree_fracvar_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (*tag == kr_couple) cdiv_fracvar(cctx, static_cast<const couple*>(value->p));
  tree_run_ncleanres(tag, value, 1);
}

// angmul(series, w, array): the multiples of the angular variable w; a
// borrowed series is kept by its owner.
void tree_angmul_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (!tree_cmd_coefarg(cctx, tag, value, node, 1)) return tree_run_ncleanres(tag, value, 3);
  const int keep = *tag == kr_nd_coef;
  coef r = angmul(cctx, &value->c, keep, static_cast<t_variable*>(value[1].obj), value[2].obj);
  if (!keep) tag[0] = kr_end;
  tree_run_ncleanres(tag, value, 3);
  if (zlk_errorflag()) return annulcoef(&r), void();
  value->c = r;
  *tag = kr_coef;
}

// y = expi(x, a, b): y stands for exp(i*(a*x + b)); the definition keeps its
// own copies of a and b.
void tree_expi_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_var_run(cctx, tag, value);
  if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 4);
  if (tag[3] == kr_double) tree_dbl2coef_run(tag + 3, value + 3);
  if (!tree_cmd_coefarg(cctx, tag + 2, value + 2, node, 3) || !tree_cmd_coefarg(cctx, tag + 3, value + 3, node, 4))
    return tree_run_ncleanres(tag, value, 4);
  t_variable* y = static_cast<t_variable*>(value[0].obj);
  t_variable* x = static_cast<t_variable*>(value[1].obj);
  coef a = own_coef(tag + 2, value + 2);
  coef b = own_coef(tag + 3, value + 3);
  tree_run_ncleanres(tag, value, 2);
  // one angle keeps one exponential per commensurable frequency
  if (varang_refused(cctx, y, x, a, b)) {
    annulcoef(&a);
    annulcoef(&b);
    return;
  }
  double_dep(y, x, a, b);
}

// sertrig(amplitudes, frequencies, x[, period]): the worker computes with
// double copies of the vectors; a mode whose real vectors are not doubles is
// told so once.
template <bool PERIOD>
void tree_sertrig_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const int n = PERIOD ? 4 : 3;
  if (modenum_gettabnumreel(cctx) != IDF_VECDBL) zlk_runwarning(cctx, 18);
  const double period = PERIOD ? value[3].d : 0.0;
  coef r = coef_trigo(cctx, value[0].obj, value[1].obj, static_cast<t_variable*>(value[2].obj),
                      PERIOD ? &period : nullptr);
  tree_run_ncleanres(tag, value, n);
  if (zlk_errorflag()) return annulcoef(&r), void();
  value->c = clean_coef(cctx, r);
  *tag = kr_coef;
}

}  // namespace

void cmd_series_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_series.inc"
  };
  tree_int_sethandlers(rows);
}
