// Typed node builders, operand converters and assignment builders.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "language/frontend/tree_match.h"
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treeabs.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "treeabs_kinds.h"

static treeabs* block(t_tree_loc loc, etreeabs kind, treeabs* a) {
  return treen_new(loc, kind, 1, ep_tree, a, ep_empty);
}
static treeabs* block(t_tree_loc loc, etreeabs kind, treeabs* a, treeabs* b) {
  return treen_new(loc, kind, 2, ep_tree, a, ep_tree, b, ep_empty);
}
// The null child list leaves the node without operands, so its kind alone carries the meaning.
static treeabs* bare(t_tree_loc loc, etreeabs kind) { return tree_newplist(loc, kind, nullptr); }

treeabs* tree_symbole_new(t_tree_loc loc, char* name) {
  return treen_new(loc, et_symbole, 1, ep_char, name, ep_empty);
}
// Has the same kind as a plain symbol; the second child tells the two apart. A null args still
// fills position 2, as an ep_tree item may be null.
treeabs* tree_optionalargs_new(t_tree_loc loc, char* name, treeabs* args) {
  return treen_new(loc, et_symbole, 2, ep_char, name, ep_tree, args, ep_empty);
}
namespace {
// Plain digits, at most ten: their value. Any other text runs from its digits.
bool plain_digits(const char* text, long long& v) {
  // v is written even when the text is refused: "12a" leaves 12 in v and returns false, so a
  // caller must test the result before using v.
  v = 0;
  int k = 0;
  // The cap of ten digits keeps v at or below 9999999999, well within long long. An eleven-digit
  // text stops with a digit still at text[10], so the test for the terminator refuses it, even
  // when leading zeros make its value small.
  for (; k < 10 && text[k] >= '0' && text[k] <= '9'; ++k) v = v * 10 + (text[k] - '0');
  return k > 0 && text[k] == '\0';
}
}  // namespace

// "2147483646" gets the flag and its value in literal, while "2147483647" and "12a" keep only
// their text. No sign is accepted, so a flagged value here is never negative.
treeabs* tree_entier_new(t_tree_loc loc, char* digits) {
  long long v = 0;
  // read before the node takes the text
  const bool small = digits && plain_digits(digits, v) && tree_literal_int32(v);
  treeabs* t = treen_new(loc, et_entier, 1, ep_char, digits, ep_empty);
  // literal has a meaning only together with TREE_SMALLINT, so the two are set as a pair.
  if (t && small) {
    t->literal = int32_t(v);
    t->flags |= TREE_SMALLINT;
  }
  return t;
}
treeabs* tree_flottant_new(t_tree_loc loc, char* text) {
  return treen_new(loc, et_flottant, 1, ep_char, text, ep_empty);
}
treeabs* tree_flottant_ou_entier_new(t_tree_loc loc, char* text) {
  // One of these characters anywhere makes the text a float: "1.0", "1e5" and "1d5" do, "15" does
  // not. A null text takes the integer path, which tests for null before reading digits.
  if (text && strpbrk(text, ".eEdD")) return tree_flottant_new(loc, text);
  return tree_entier_new(loc, text);
}
treeabs* tree_opaque_new(t_tree_loc loc, t_idcommon* obj) {
  return treen_new(loc, et_opaque, 1, ep_opaque, obj, ep_empty);
}
// Shares et_opaque with tree_opaque_new and tree_int_new, so a reader of such a node has to look
// at the item tag, not just the kind.
treeabs* tree_moveableopaque_new(t_tree_loc loc, t_idcommon* obj) {
  return treen_new(loc, et_opaque, 1, ep_moveableopaque, obj, ep_empty);
}
treeabs* tree_int_new(t_tree_loc loc, int32_t value) {
  return treen_new(loc, et_opaque, 1, ep_int, int(value), ep_empty);
}
// The nan and infinite builders below give the same childless kind, so the resulting trees cannot
// be told apart.
treeabs* tree_icomplexe_new(t_tree_loc loc) { return bare(loc, et_icomplexe); }
treeabs* tree_pi_new(t_tree_loc loc) { return bare(loc, et_pi); }
treeabs* tree_nan_new(t_tree_loc loc) { return bare(loc, et_unsupported); }
treeabs* tree_infinite_new(t_tree_loc loc) { return bare(loc, et_unsupported); }
treeabs* tree_quit_new(t_tree_loc loc, int32_t status) {
  // Status 0 is a real request and is stored as a child; a negative one gives no child at all. A
  // reader must check the child count before fetching the status.
  return status < 0 ? bare(loc, et_quit) : treen_new(loc, et_quit, 1, ep_int, int(status), ep_empty);
}

// a becomes child 1 and b child 2, an order that matters for subtraction, division, powers and
// comparisons. Addition is absent from the list because it has to merge sums.
#define BIN(name, kind) \
  treeabs* name(t_tree_loc loc, treeabs* a, treeabs* b) { return block(loc, kind, a, b); }
BIN(tree_sub_new, et_sub)
BIN(tree_mul_new, et_mul)
BIN(tree_div_new, et_div)
BIN(tree_pow_new, et_pow)
BIN(tree_extmul_new, et_extmul)
BIN(tree_dotmul_new, et_dotmul)
BIN(tree_liemul_new, et_liemul)
BIN(tree_intervalle_new, et_intervalle)
BIN(tree_condor_new, et_condor)
BIN(tree_condand_new, et_condand)
BIN(tree_condeq_new, et_cmpeq)
BIN(tree_condne_new, et_cmpne)
BIN(tree_condgt_new, et_cmpgt)
BIN(tree_condge_new, et_cmpge)
BIN(tree_condlt_new, et_cmplt)
BIN(tree_condle_new, et_cmple)
BIN(tree_det2_new, et_det)
#undef BIN

// A sum is one node holding all its terms: a + b + c grows the node of a + b
// instead of nesting it, so neither the evaluator nor any walker of the tree
// goes one C frame deeper per term.
treeabs* tree_add_new(t_tree_loc loc, treeabs* a, treeabs* b) {
  // Only the left operand is merged: (a + b) + c becomes one node with three terms, while a + (b +
  // c) keeps the right sum as a nested term. The result is the node a itself, so a must not be
  // used as a separate tree afterwards. A null operand skips the merge.
  if (a && b && a->kind == et_add) return tree_appendsum(loc, a, b);
  return block(loc, et_add, a, b);
}

// Rows that share a kind build nodes alike: those with et_unsupported do not record which function
// was asked for. et_det is also built by tree_det2_new, with two children instead of one.
#define UN(name, kind) \
  treeabs* name(t_tree_loc loc, treeabs* a) { return block(loc, kind, a); }
UN(tree_det_new, et_det)
UN(tree_neg_new, et_neg)
UN(tree_cos_new, et_cos)
UN(tree_sin_new, et_sin)
UN(tree_tan_new, et_tan)
UN(tree_cosh_new, et_cosh)
UN(tree_sinh_new, et_sinh)
UN(tree_tanh_new, et_tanh)
UN(tree_acos_new, et_acos)
UN(tree_asin_new, et_asin)
UN(tree_atan_new, et_atan)
UN(tree_acosh_new, et_acosh)
UN(tree_asinh_new, et_asinh)
UN(tree_atanh_new, et_atanh)
UN(tree_fac_new, et_fac)
UN(tree_exp_new, et_exp)
UN(tree_log_new, et_log)
UN(tree_log10_new, et_log10)
UN(tree_abs_new, et_abs)
UN(tree_arg_new, et_arg)
UN(tree_pent_new, et_pent)
UN(tree_sqrt_new, et_sqrt)
UN(tree_conj_new, et_conj)
UN(tree_real_new, et_real)
UN(tree_imag_new, et_imag)
UN(tree_min_new, et_tabnum_coef_min)
UN(tree_max_new, et_tabnum_coef_max)
UN(tree_settabserdata_new, et_settabvnumdata)
// Functions that the script language has no node for; made by the MathML import.
UN(tree_sec_new, et_unsupported)
UN(tree_csc_new, et_unsupported)
UN(tree_cot_new, et_unsupported)
UN(tree_sech_new, et_unsupported)
UN(tree_csch_new, et_unsupported)
UN(tree_coth_new, et_unsupported)
UN(tree_asec_new, et_unsupported)
UN(tree_acsc_new, et_unsupported)
UN(tree_acot_new, et_unsupported)
UN(tree_asech_new, et_unsupported)
UN(tree_acsch_new, et_unsupported)
UN(tree_acoth_new, et_unsupported)
#undef UN

treeabs* tree_bornetab_new(t_tree_loc loc, treeabs* a, treeabs* b, treeabs* c) {
  // The positions are fixed: an absent bound passed as null still occupies its place, so the
  // others keep their numbers.
  return treen_new3(loc, et_bornetab, 3, ep_tree, a, ep_tree, b, ep_tree, c);
}

treeabs* tree_logbase_new(t_tree_loc loc, treeabs* x, treeabs* base) {
  // Change of base: for x = 8 and base = 2 the tree is log(8) / log(2), which evaluates to 3.
  return tree_div_new(loc, tree_log_new(loc, x), tree_log_new(loc, base));
}

treeabs* tree_add_nary_new(t_tree_loc loc, treeabs** trees, int count) {
  treeabs* node = nullptr;
  // The first pass starts from a null node and the later ones extend what it returned. A count of
  // zero returns null, and a count of one gives a sum with a single term.
  for (int i = 0; i < count; ++i) {
    node = tree_newlisttypedn(loc, et_add, node, 1, trees[i]);
    // The sum owns the term now; clearing the slot keeps a caller that later frees its array from
    // deleting the tree twice.
    trees[i] = nullptr;
  }
  return node;
}

treeabs* tree_retrieve_new(t_tree_loc, treeabs* a) { return a; }

// ---------------------------------------------------------------- operand converters

static void operand_error(treeabs* node) {
  zlk_runlocerror(t_cctx::getLocalCctx(), node->loc, 14);
}

treeabs* tree_operandeadr_new(treeabs* node) {
  if (!node) return node;
  switch (node->kind) {
    // The value forms of a symbol differ from et_symbole by kind alone here, so relabelling is
    // enough and the children stay as they are.
    case et_symboleval:
    case et_symboleval_nd:
    case et_symboleval_d: node->kind = et_symbole; break;
    case et_symbole:
    case et_extractsymbole_adr: break;
    case et_extractsymbole:
    case et_extractsymbole_adr_readonly:
    case et_extractsymbole_val: tree_extractsymbole_adr_new(node); break;
    default: operand_error(node);
  }
  return node;
}

// A plain symbol ends as et_symbole here just as in tree_operandeadr_new, so read-only access is
// recorded only for the extractsymbole kinds.
treeabs* tree_operandeadr_readonly_new(treeabs* node) {
  if (!node) return node;
  switch (node->kind) {
    case et_symboleval:
    case et_symboleval_nd:
    case et_symboleval_d: node->kind = et_symbole; break;
    case et_symbole:
    case et_extractsymbole_adr_readonly: break;
    case et_extractsymbole:
    case et_extractsymbole_adr:
    case et_extractsymbole_val: tree_extractsymbole_adr_readonly_new(node); break;
    default: operand_error(node);
  }
  return node;
}

treeabs* tree_operandeval_new(treeabs* node) {
  if (!node) return node;
  switch (node->kind) {
    case et_symboleval: break;
    case et_extractsymbole: tree_extractsymbole_val_new(node); break;
    case et_symbole: node->kind = et_symboleval; break;
    // Reached also by et_symboleval_nd and et_symboleval_d, which the address converters accept.
    // The failure is reported with the kind's number, not with the node's location.
    default: zlk_iceerror(1022, "tree_operandeval_new", int(node->kind));
  }
  return node;
}

// Convert a node once only: et_symboleid is not among the accepted kinds and would end in the
// default case.
treeabs* tree_operandeid_new(treeabs* node) {
  if (!node) return node;
  switch (node->kind) {
    case et_symbole:
    case et_symboleval: node->kind = et_symboleid; break;
    case et_extractsymbole: tree_extractsymbole_id_new(node); break;
    default: zlk_iceerror(1022, "tree_operandeid_new", int(node->kind));
  }
  return node;
}

// ---------------------------------------------------------------- assignments

treeabs* tree_affectvar_new(t_tree_loc loc, treeabs* target, treeabs* value) {
  static const t_treeabs_match pattern[] = {{et_symbole, -1}, {etreeabs(-1), -1}};
  treeabs* found = nullptr;
  // The matched symbol is relabelled in place, inside the target tree. A target that is null or
  // does not match goes into the assignment unchanged.
  if (target && treeabs_match(target, pattern, &found) && found) found->kind = et_symbolealiasaffect;
  return block(loc, et_affectvar, target, value);
}

// Fresh names stay distinct for the whole process; the counters are never reset.
static std::atomic<int> s_countref_assign{1};
// Counting apart from the other names is harmless because the prefixes differ: TempOID1 and
// TempSessionOID1 can coexist.
static std::atomic<int> s_countref_session{1};

static char* fresh_name(const char* format, std::atomic<int>& counter) {
  char buf[48];
  // fetch_add returns the value before the increment, so the first name ends in 1. Relaxed order
  // is enough, since threads need only distinct numbers. The longest name, "TempSessionOID" plus
  // an 11-character int, fits easily in buf.
  snprintf(buf, sizeof buf, format, counter.fetch_add(1, std::memory_order_relaxed));
  return zlk_strdup(buf);
}

treeabs* tree_assign_new(t_tree_loc loc, treeabs* value) {
  treeabs* name = tree_operandeadr_new(tree_symbole_new(loc, fresh_name("TempOID%d", s_countref_assign)));
  return block(loc, et_affect, name, value);
}

// The name is also recorded as an object of the SCSCP session, which keeps it alive
// for the session.
treeabs* tree_assignsession_new(t_tree_loc loc, treeabs* value) {
  char* text = fresh_name("TempSessionOID%d", s_countref_session);
  // The name is recorded while text is still ours to read, before the symbol node takes it.
  // Without a context the recording is skipped and the assignment is still built.
  if (t_cctx* cctx = t_cctx::getLocalCctx()) cctx->addSessionObject(text);
  treeabs* name = tree_operandeadr_new(tree_symbole_new(loc, text));
  return block(loc, et_affect, name, value);
}
