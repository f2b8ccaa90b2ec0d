// Operators, constants, conditions, index ranges and the statement node.
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>
#include "coef/clean.h"
#include "coef/coefarithm.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_args.h"
#include "language/interp/tree_run_names.h"
#include "language/interp/tree_nodes.h"
#include "language/interp/tree_run.h"
#include "language/interp/tree_run_numbers.h"
#include "language/interp/tree_run_internal.h"
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treesharedcode.h"
#include "numbers/modes/modes.h"
#include "runtime/containers/containers.h"
#include "runtime/objects/objects.h"
#include "runtime/console/console.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "series/products/products.h"
#include "treeabs_kinds.h"

namespace {
inline bool stopped(t_cctx* cctx) { return cctx->getStopLoop() || zlk_errorflag(); }

inline void slot(t_cctx* cctx, int i, absrun_enum*& tag, absrun_data*& value) {
  tree_getedparam_int(cctx, i, tag, value);
}

// The result of a table operation, cleaned, into slot k; slot k+1 emptied.
void store_result(t_cctx* cctx, int k, t_idcommon* r) {
  if (r) r = r->Vcleancoef(cctx);
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, k, tag, value);
  tag[0] = kr_opaque;
  value[0].obj = r;
  absrun_setend(tag[1], value[1]);
}

typedef t_idcommon* (*t_binop)(t_cctx*, t_idcommon*, int, t_idcommon*, int);

t_idcommon* op_sub(t_cctx* c, t_idcommon* a, int at, t_idcommon* b, int bt) { return zlk_id_sub(c, a, at, b, bt); }
t_idcommon* op_mul(t_cctx* c, t_idcommon* a, int at, t_idcommon* b, int bt) { return zlk_id_mul(c, a, at, b, bt); }
t_idcommon* op_div(t_cctx* c, t_idcommon* a, int at, t_idcommon* b, int bt) { return zlk_id_div(c, a, at, b, bt); }
t_idcommon* op_pow(t_cctx* c, t_idcommon* a, int at, t_idcommon* b, int bt) { return zlk_id_pow(c, a, at, b, bt); }
t_idcommon* op_multrmon(t_cctx* c, t_idcommon* a, int at, t_idcommon* b, int bt) {
  return zlk_id_multrmon(c, a, at, b, bt);
}

// The left-associative operators whose chains a - b - c, a * b / c ... are walked
// in a loop rather than one C frame per operator.
t_binop chained_op(const paraabs* item) {
  if (!item || item->tag != ep_tree || !item->u.tree) return nullptr;
  const treeabs* t = item->u.tree;
  if (!t->children || !t->children->next) return nullptr;
  switch (t->kind) {
    case et_sub: return op_sub;
    case et_mul: return op_mul;
    case et_div: return op_div;
    default: return nullptr;
  }
}

// A product operand that is a number: a number slot, a coefficient slot of a
// number kind (a constant's, not a series'), or a temporary constant.
bool number_operand(absrun_enum tag, const absrun_data& value) {
  switch (tag) {
    case kr_double:
    case kr_entierlong:
    case kr_entier: return true;
    case kr_coef:
    case kr_nd_coef: return coef_idflag(value.c) != IDF_SERIE;
    case kr_opaque:
      return value.obj && value.obj->getFlag() == IDF_CONSTANTE &&
             coef_idflag(static_cast<const t_idcoef*>(value.obj)->getcoef()) != IDF_SERIE;
    default: return false;
  }
}

// A number slot made a coefficient, the first step of the constant it becomes.
void number_coefficient(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag == kr_double || *tag == kr_entierlong || *tag == kr_entier) tree_run_detail::number2coef(cctx, tag, value);
}

// Whether a and b are doubles of the double kind, in a mode that keeps that
// kind and with no truncation set.
bool plain_doubles(t_cctx* cctx, const coef& a, const coef& b) {
  return a.flag == BH_DBL && b.flag == BH_DBL && !coef_cctx_getTronc(cctx) &&
         modenum_keeps(BH_DBL, cctx->getModenum());
}

// Two numbers in slots k and k+1: their product into slot k as a coefficient,
// as the product of the two constants made of them gives it (in the mode's
// kind, then cleaned), with no object made for the operands or the result.
// The operands are the product's from the call on.
void number_product(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  for (int j = 0; j < 2; ++j) {
    if (tag[j] == kr_opaque) tree_run_detail::idcoef2coef(tag + j, value + j);
    if (tag[j] == kr_nd_coef) {
      value[j].c = copycoef(value[j].c);
      tag[j] = kr_coef;
    }
  }
  const coef a = value[0].c, b = value[1].c;
  absrun_setend(tag[0], value[0]);
  absrun_setend(tag[1], value[1]);
  // Two plain doubles that the mode keeps as they are, with no truncation to
  // apply: the product is the machine's, as the general multiply makes it, and
  // converting a double to the mode changes nothing.
  const bool plain = plain_doubles(cctx, a, b);
  value[0].c = plain ? doublcoef(coef2type<double>(a) * coef2type<double>(b)) : zlk_mulcoef(cctx, a, 0, b, 0);
  tag[0] = kr_coef;
  if (!plain || value[0].c.flag != BH_DBL) modenum_convert(cctx, &value[0].c);
  const coef r = value[0].c;
  absrun_setend(tag[0], value[0]);
  value[0].c = clean_coef(cctx, r);
  tag[0] = kr_coef;
  if (!plain || value[0].c.flag != BH_DBL) modenum_convert(cctx, &value[0].c);
}

// Whether evaluating the tree may run a procedure (the script's, a library's or
// an outside function), which could change what a name read before it holds.
// A tree past the walk's reach is taken to: the walk stays short however deep
// the expression.
bool may_run_procedure(const lparaabs* children, int& reach);
bool may_run_procedure(const treeabs* t, int& reach) {
  if (!t) return false;
  if (--reach < 0) return true;
  switch (t->kind) {
    case et_macro_execute:
    case et_macro_execute_struct:
    case et_external_execute: return true;
    default: return may_run_procedure(t->children, reach);
  }
}
bool may_run_procedure(const lparaabs* children, int& reach) {
  for (const lparaabs* l = children; l; l = l->next) {
    const paraabs* p = l->item;
    if (!p) continue;
    if (p->tag == ep_tree && may_run_procedure(p->u.tree, reach)) return true;
    if (p->tag == ep_stmt && p->u.stmt && may_run_procedure(p->u.stmt->gettree(), reach)) return true;
  }
  return false;
}
bool may_run_procedure(const paraabs* item) {
  int reach = 64;
  return item && item->tag == ep_tree ? may_run_procedure(item->u.tree, reach) : item != nullptr;
}

// A name read as an operand lends the operation its value, which the operation
// only reads, instead of a copy of it: a borrowed read, as a procedure's body
// makes them. Only once nothing left to evaluate before the operation could
// change the name's value.
void lend_operand(absrun_enum* tag) {
  if (*tag == kr_id_elt_tab) *tag = kr_id_elt_tab_val_nd;
}

// Slot k holds the left operand (already evaluated); evaluates the right one into
// k+1 and leaves op's result in slot k. On a failure both slots are emptied: the
// operands evaluated so far, or a failed operation's result, are nobody's value.
// handed: set while the operation owns the temporaries of the slots.
void apply_right_run(t_cctx* cctx, int k, treeabs* node, t_binop op, bool& handed) {
  absrun_enum* tag;
  absrun_data* value;
  auto fail = [&] {
    slot(cctx, k, tag, value);
    tree_run_ncleanres(tag, value, 2);
  };
  slot(cctx, k, tag, value);
  absrun_setend(tag[1], value[1]);
  // A product whose left operand is a number: the constant it becomes is made
  // only once the right one is seen to be no number.
  bool numbers = op == op_mul && number_operand(*tag, *value);
  paraabs* right = node->children->next->item;
  if (!stopped(cctx)) {
    if (numbers) {
      number_coefficient(cctx, tag, value);
    } else {
      if (!may_run_procedure(right)) lend_operand(tag);
      tree_preprocess_bin1op_run(cctx, tag, value);
    }
  }
  if (stopped(cctx)) return fail();
  para_int(cctx, k + 1, right);
  if (!stopped(cctx)) {
    slot(cctx, k + 1, tag, value);
    numbers = numbers && number_operand(*tag, *value);
    if (numbers) {
      number_coefficient(cctx, tag, value);
    } else {
      lend_operand(tag);
      tree_preprocess_bin1op_run(cctx, tag, value);
    }
  }
  if (stopped(cctx)) return fail();
  slot(cctx, k, tag, value);
  if (numbers) {
    number_product(cctx, tag, value);
    if (stopped(cctx)) fail();
    return;
  }
  // the left number's constant, made now
  if (tag[0] == kr_coef || tag[0] == kr_nd_coef) tree_preprocess_bin1op_run(cctx, tag, value);
  if (stopped(cctx)) return fail();
  tree_coef2opaque_run(cctx, tag, value);
  tree_coef2opaque_run(cctx, tag + 1, value + 1);
  if (stopped(cctx)) return fail();
  if (!zlk_id_vtable_hasrows(value[0].obj, value[1].obj)) return tree_run_ncleanres(tag, value, 2);
  // a product, the whole right side of an assignment: the target's old value
  // may go first (a quotient or a power may still fail after a product)
  if (op == op_mul)
    cctx->setSpareTarget(tree_assign_sparetarget(cctx, node, tag[0], value[0].obj, tag[1], value[1].obj));
  handed = true;
  t_idcommon* r = op(cctx, value[0].obj, istemporary(tag[0]), value[1].obj, istemporary(tag[1]));
  cctx->setSpareTarget(nullptr);
  store_result(cctx, k, r);
  handed = false;
  if (stopped(cctx)) fail();
}

void apply_right(t_cctx* cctx, int k, treeabs* node, t_binop op) {
  bool handed = false;
  try {
    apply_right_run(cctx, k, node, op, handed);
  } catch (...) {
    // Memory refused (error 436): the operands evaluated so far go; the
    // temporaries handed to the operation went with it, which had taken them.
    cctx->setSpareTarget(nullptr);
    absrun_enum* tag;
    absrun_data* value;
    slot(cctx, k, tag, value);
    for (int j = 0; handed && j < 2; ++j)
      if (istemporary(tag[j])) absrun_setend(tag[j], value[j]);
    tree_run_ncleanres(tag, value, 2);
    throw;
  }
}

// The chain's operators, outermost first: a short chain, the common case, is
// held in place, so that evaluating an operator allocates nothing of its own.
class t_opchain {
 public:
  // a plain record: the places held in line are left unset until pushed
  struct t_link {
    treeabs* first;
    t_binop second;
  };
  void push(treeabs* t, t_binop o) {
    if (m_n < kInline) {
      m_inline[m_n++] = {t, o};
      return;
    }
    if (m_more.empty()) m_more.assign(m_inline, m_inline + kInline);
    m_more.push_back({t, o});
    ++m_n;
  }
  size_t size() const { return m_n; }
  const t_link& operator[](size_t i) const { return m_n > kInline ? m_more[i] : m_inline[i]; }

 private:
  static constexpr size_t kInline = 16;
  t_link m_inline[kInline];
  std::vector<t_link> m_more;
  size_t m_n = 0;
};

void binary(t_cctx* cctx, int k, treeabs* node, t_binop op) {
  t_opchain chain;
  chain.push(node, op);
  for (t_binop o; (o = chained_op(chain[chain.size() - 1].first->children->item));)
    chain.push(chain[chain.size() - 1].first->children->item->u.tree, o);
  para_int(cctx, k, chain[chain.size() - 1].first->children->item);
  for (size_t i = chain.size(); i-- > 0;) apply_right(cctx, k, chain[i].first, chain[i].second);
}
}  // namespace

void tree_sub_int(t_cctx* cctx, int i, treeabs* node) { binary(cctx, i, node, op_sub); }
void tree_mul_int(t_cctx* cctx, int i, treeabs* node) { binary(cctx, i, node, op_mul); }
void tree_div_int(t_cctx* cctx, int i, treeabs* node) { binary(cctx, i, node, op_div); }
void tree_pow_int(t_cctx* cctx, int i, treeabs* node) { binary(cctx, i, node, op_pow); }
void tree_multrmon2_int(t_cctx* cctx, int i, treeabs* node) { binary(cctx, i, node, op_multrmon); }

// <a>: 1*a under the context's monomial truncation.
void tree_multrmon_int(t_cctx* cctx, int i, treeabs* node) {
  lpara_int(cctx, i, node->children);
  if (stopped(cctx)) return;
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  IDCOMMON2TEMPOBJ(cctx, tag, value);
  if (stopped(cctx)) return;
  if (*tag == kr_nd_coef) {
    value->c = copycoef(value->c);
    *tag = kr_coef;
  }
  if (*tag != kr_coef) {
    tree_run_ncleanres(tag, value, 1);
    return zlk_runlocerror(cctx, tree_getloc(node, 1), 40);
  }
  t_cctx* cur = t_cctx::getLocalCctx();
  coef one = copycoef(*cur->get1());
  coef r = multrcoef(cctx, one, 0, value->c, 0);
  coef_setzero(value->c);
  value->c = clean_coef(cctx, r);
}

void tree_preprocess_binop_int(t_cctx* cctx, int i, treeabs* node, absrun_enum& ltag, absrun_data*& lvalue,
                               absrun_enum& rtag, absrun_data*& rvalue) {
  absrun_enum* tag;
  absrun_data* value;
  para_int(cctx, i, node->children->item);
  if (!stopped(cctx)) {
    slot(cctx, i, tag, value);
    tree_preprocess_bin1op_run(cctx, tag, value);
  }
  if (!stopped(cctx)) {
    para_int(cctx, i + 1, node->children->next->item);
    if (!stopped(cctx)) {
      slot(cctx, i + 1, tag, value);
      tree_preprocess_bin1op_run(cctx, tag, value);
    }
  }
  slot(cctx, i, tag, value);
  ltag = tag[0];
  lvalue = value;
  rtag = tag[1];
  rvalue = value + 1;
}

namespace {
// held: the slots from i that hold an operand or nothing, for the caller to
// release on a throw.
int preprocess_naryop(t_cctx* cctx, int i, treeabs* node, int& held) {
  // the operands after the last that may run a procedure are lent
  int lent = 0, n = 0;
  for (const lparaabs* l = node->children; l; l = l->next) {
    ++n;
    if (l->item && may_run_procedure(l->item)) lent = n;
  }
  int count = 0;
  for (lparaabs* l = node->children; l && !stopped(cctx); l = l->next, ++count) {
    const int k = i + count;
    absrunstack* s = tree_run_getstack(cctx);
    if (k + 10 >= s->capacity) tree_int_increase(s);
    absrun_enum* tag;
    absrun_data* value;
    slot(cctx, k, tag, value);
    absrun_setend(*tag, *value);
    held = count + 1;
    if (l->item) para_int(cctx, k, l->item);
    if (stopped(cctx)) {
      ++count;
      break;
    }
    slot(cctx, k, tag, value);
    if (count + 1 >= lent) lend_operand(tag);
    tree_preprocess_bin1op_run(cctx, tag, value);
    if (!stopped(cctx)) tree_coef2opaque_run(cctx, tag, value);
  }
  return count;
}
}  // namespace

int tree_preprocess_naryop_int(t_cctx* cctx, int i, treeabs* node) {
  int held = 0;
  try {
    return preprocess_naryop(cctx, i, node, held);
  } catch (...) {
    // memory refused (error 436) converting an operand: the operands so far
    // (the one being converted too) are nobody's value
    absrun_enum* tag;
    absrun_data* value;
    slot(cctx, i, tag, value);
    tree_run_ncleanres(tag, value, held);
    throw;
  }
}

void tree_add_run(t_cctx* cctx, absrun_enum* tags, absrun_data* values, bool ltemp, bool rtemp) {
  if (!zlk_id_vtable_hasrows(values[0].obj, values[1].obj)) return tree_run_ncleanres(tags, values, 2);
  t_idcommon* r;
  try {
    r = zlk_id_add(cctx, values[0].obj, ltemp, values[1].obj, rtemp);
    if (r) r = r->Vcleancoef(cctx);
  } catch (...) {
    // memory refused (error 436): the temporaries went with the addition,
    // which had taken them; what else the slots hold is theirs to release
    if (ltemp) absrun_setend(tags[0], values[0]);
    if (rtemp) absrun_setend(tags[1], values[1]);
    tree_run_ncleanres(tags, values, 2);
    throw;
  }
  tags[0] = kr_opaque;
  values[0].obj = r;
  absrun_setend(tags[1], values[1]);
}

void tree_add_int(t_cctx* cctx, int i, treeabs* node) {
  const int count = tree_preprocess_naryop_int(cctx, i, node);
  absrun_enum* tag;
  absrun_data* value;
  if (stopped(cctx)) {
    // operands already converted would otherwise stay behind in their slots
    slot(cctx, i, tag, value);
    tree_run_ncleanres(tag, value, count);
    return;
  }
  // Runs of kBlock operands are summed left to right, ((a + b) + c) + ..., then
  // the runs' sums pairwise, neighbours first. Each addition walks both of its
  // operands, so one left-to-right chain of n growing sums costs n^2 term visits
  // (a sum of 20000 variables typed in a script) where this costs n log n; sums
  // of up to kBlock operands keep the plain left-to-right order and its rounding.
  constexpr int kBlock = 8;
  // moves slot k+from next to slot k and adds the two into slot k
  auto add_into = [&](int k, int from) {
    slot(cctx, i + k, tag, value);
    if (from > 1) {
      tag[1] = tag[from];
      value[1] = value[from];
      absrun_setend(tag[from], value[from]);
    }
    tree_add_run(cctx, tag, value, istemporary(tag[0]), istemporary(tag[1]));
  };
  try {
    for (int k = 0; k < count && !stopped(cctx); k += kBlock)
      for (int j = 1; j < kBlock && k + j < count && !stopped(cctx); ++j) add_into(k, j);
    for (int stride = kBlock; stride < count && !stopped(cctx); stride *= 2)
      for (int k = 0; k + stride < count && !stopped(cctx); k += 2 * stride) add_into(k, stride);
  } catch (...) {
    // memory refused (error 436): the partial sums go as after a failure
    slot(cctx, i, tag, value);
    tree_run_ncleanres(tag, value, count);
    throw;
  }
  if (stopped(cctx)) {
    // a failed addition leaves the partial sums beside it in their slots: they
    // go now (the failed pair's slots are already empty)
    slot(cctx, i, tag, value);
    tree_run_ncleanres(tag, value, count);
  }
}

// ---------------------------------------------------------------- constants

void tree_icomplexe_int(t_cctx* cctx, int i, treeabs*) {
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  coef c = coef_creenumcplx_init(cctx, 0, 1);
  if (zlk_errorflag()) {  // the mode's complex kind is missing: reported, no value
    annulcoef(&c);
    absrun_setend(*tag, *value);
    return;
  }
  value->obj = new t_constante(nullptr, c);
  *tag = kr_opaque;
}

void tree_pi_int(t_cctx* cctx, int i, treeabs*) {
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  // a coefficient: the value that takes it makes the constant it needs
  value->c = coef_kindrec(modenum_getcoefflag(cctx->getModenum())).pi2coef();
  *tag = kr_coef;
}

// ---------------------------------------------------------------- conditions

namespace {
void condition(t_cctx* cctx, int i, treeabs* node, bool isand) {
  lpara_int(cctx, i, node->children);
  if (stopped(cctx)) return;
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  const bool a = value[0].i != 0, b = value[1].i != 0;
  value[0].i = isand ? (a && b) : (a || b);
}
}  // namespace

void tree_condand_int(t_cctx* cctx, int i, treeabs* node) { condition(cctx, i, node, true); }
void tree_condor_int(t_cctx* cctx, int i, treeabs* node) { condition(cctx, i, node, false); }

// ---------------------------------------------------------------- index ranges

void tree_bornetabisole_int(t_cctx* cctx, int i, treeabs* node) {
  lpara_int(cctx, i, node->children);
  if (stopped(cctx)) return;
  // an empty index (a[]) parses as a child without a tree
  const paraabs* index = node->children ? node->children->item : nullptr;
  if (!index || (index->tag == ep_tree && !index->u.tree)) return zlk_runerror(cctx, 28);
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  t_tree_loc loc = index->tag == ep_tree ? index->u.tree->loc : node->loc;
  tree_bornetabisole_run(cctx, tag, value, &loc);
}

void tree_bornetab_int(t_cctx* cctx, int i, treeabs* node) {
  lpara_int(cctx, i, node->children);
  if (stopped(cctx)) return;
  absrun_enum* tag;
  absrun_data* value;
  slot(cctx, i, tag, value);
  auto present = [node](int n) {
    paraabs* p = lpara_getitem(node->children, n);
    return p && p->tag == ep_tree && p->u.tree;
  };
  tabnum_borne b;
  b.first = present(1) ? value[0].i : INT32_MIN;
  b.last = present(2) ? value[1].i : INT32_MIN;
  b.step = present(3) ? value[2].i : 1;
  b.flag = 1;
  value[0].borne = b;
  tag[0] = kr_tabnum_borne;
}

void tree_liste_borne_int(t_cctx* cctx, int i, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, i, node, tag, value)) return;
  const int n = value[0].i;
  if (n == 1) {
    tag[0] = tag[1];
    value[0] = value[1];
    absrun_setend(tag[1], value[1]);
    return;
  }
  list_tabnum_borne* l = nullptr;
  try {
    for (int k = n; k >= 1; --k) {
      if (tag[k] != kr_tabnum_borne) {
        zlk_runerror(cctx, 596);
        break;
      }
      l = list_tabnum_borne_cree(value[k].borne, l);
    }
  } catch (...) {
    // memory refused (error 436): the list built so far goes with the items
    list_tabnum_borne_delete(l);
    tree_cmd_dropargs(cctx, i + 1, n);
    throw;
  }
  // A refused item fails the statement: the items and the list built so far go.
  if (stopped(cctx)) {
    list_tabnum_borne_delete(l);
    tree_cmd_dropargs(cctx, i + 1, n);
    return;
  }
  slot(cctx, i, tag, value);
  tag[0] = kr_list_tabnum_borne;
  value[0].p = l;
}

// ---------------------------------------------------------------- statements

void tree_check_echo_int(t_cctx* cctx, int, treeabs*) {
  elt_runpile* pile = tree_run_getpile(cctx);
  const treesharedcode* code = pile->code;
  if (!code || !code->text) return;
  const int s = pile->loc.tl_first_offset, e = pile->loc.tl_last_offset, L = code->length;
  if (s < 0 || e < s) return;
  if (cctx->getEcho()) {
    FILE* f = g_stdout;
    fputs(" Commande >> ", f);
    auto put = [&](int from, int to) {
      for (int k = from; k <= to && k < L && code->text[k]; ++k) fputc(code->text[k], f);
    };
    if (e - s > 71) {
      put(s, s + 60);
      fputs("...", f);
      put(e - 8, e);
    } else {
      put(s, e);
    }
    fputc('\n', f);
  }
  if (!zlk_errorflag()) cctx->write_fichier_history(code->text, s, e < L ? e : L - 1);
}

void tree_cmd_int(t_cctx* cctx, int i, treeabs* node, int* status) {
  if (s_absruninfo.before) s_absruninfo.before(cctx, node->loc, s_absruninfo.stmtdata);
  *status = lpara_int(cctx, i, node->children);
  if (!stopped(cctx)) {
    tree_check_echo_int(cctx, i, node);
    if (cctx->getTimeDisplay()) time_partial();
  }
  if (s_absruninfo.after) s_absruninfo.after(cctx, node->loc, s_absruninfo.stmtdata);
}

// ---------------------------------------------------------------- unary minus

void tree_neg_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  for (;;) {
    switch (*tag) {
      case kr_end: return zlk_runerror(cctx, 102);
      case kr_double: value->d = -value->d; return;
      case kr_entierlong:
        // Two's complement: only the lowest value maps onto itself, as in the machine.
        value->l = int64_t(0 - uint64_t(value->l));
        return;
      case kr_entier:
        // -(-2^31) does not fit: it leaves as a 64-bit integer.
        if (value->i == INT32_MIN) {
          *tag = kr_entierlong;
          value->l = -int64_t(INT32_MIN);
        } else {
          value->i = -value->i;
        }
        return;
      case kr_opaque:
      case kr_nd_opaque: {
        const bool temporary = *tag == kr_opaque;
        t_idcommon* r = value->obj ? value->obj->Vneg(cctx, temporary) : nullptr;
        *tag = kr_opaque;
        value->obj = r;
        return;
      }
      default:
        if (!tree_default2opaque_run(cctx, tag, value)) {
          if (!zlk_errorflag()) zlk_runerror(cctx, 210);
          tree_run_ncleanres(tag, value, 1);
          return;
        }
        if (zlk_errorflag()) return;
    }
  }
}
