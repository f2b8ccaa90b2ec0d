// The procedure argument's row and column of the identifier type table: a
// two-operand operation on an argument runs on what the argument stands for.
#include "language/interp/macroarg.h"
#include "runtime/objects/objects.h"

namespace {

// The target, never consumed; null (error 209 reported) for a reference whose
// identifier was deleted.
t_idcommon* target(const t_idcommon* a) { return static_cast<const t_macroarg*>(a)->getidc(); }

// Operations with temporary flags: an argument passed as temporary is deleted
// afterwards; the other operand keeps its flag.
typedef t_idcommon* (*t_fA)(t_cctx*, t_idcommon*, int, t_idcommon*, int);
// For an argument on the left. The target goes in with flag 0 because it still belongs to the
// argument or to the identifier table, and a is dropped only after F has finished with it. F deals
// with b according to bt; when there is no target F does not run, so b is dropped here instead.
// With at = 1 and bt = 1, F receives flags 0 and 1, then a goes.
template <t_fA F>
t_idcommon* a1(t_cctx* c, t_idcommon* a, int at, t_idcommon* b, int bt) {
  t_idcommon* t = target(a);
  t_idcommon* r = t ? F(c, t, 0, b, bt) : nullptr;
  if (!t) zlk_id_drop(b, bt);
  zlk_id_drop(a, at);
  return r;
}
// Mirror of a1 for an argument on the right: F handles a, and b is dropped after the call.
template <t_fA F>
t_idcommon* a2(t_cctx* c, t_idcommon* a, int at, t_idcommon* b, int bt) {
  t_idcommon* t = target(b);
  t_idcommon* r = t ? F(c, a, at, t, 0) : nullptr;
  if (!t) zlk_id_drop(a, at);
  zlk_id_drop(b, bt);
  return r;
}
template <t_fA F>
t_idcommon* a12(t_cctx* c, t_idcommon* a, int at, t_idcommon* b, int bt) {
  t_idcommon* ta = target(a);
  // Skipped when the first target is missing, so a single operation does not report error 209
  // twice.
  t_idcommon* tb = ta ? target(b) : nullptr;
  t_idcommon* r = ta && tb ? F(c, ta, 0, tb, 0) : nullptr;
  // Both operands were replaced by targets passed with flag 0, so both wrappers are dropped here
  // whether or not F ran.
  zlk_id_drop(a, at);
  zlk_id_drop(b, bt);
  return r;
}

typedef t_idcommon* (*t_fK)(t_cctx*, t_idcommon*, int, t_idcommon*, int, t_variable*, const long long*);
// SIDE is a bit mask: 1 means a is an argument, 2 means b is, 3 means both. This merges a1, a2 and
// a12 for an operation with extra parameters.
template <int SIDE>
t_idcommon* resultant(t_cctx* c, t_idcommon* a, int at, t_idcommon* b, int bt, t_variable* v, const long long* n) {
  t_idcommon* ta = SIDE & 1 ? target(a) : a;
  // & binds tighter than &&, so the test is ta && (SIDE & 2). If ta is null, tb falls back to b,
  // but run is false and it goes unused.
  t_idcommon* tb = ta && SIDE & 2 ? target(b) : b;
  const bool run = ta && tb;
  t_idcommon* r = run ? zlk_id_resultant(c, ta, SIDE & 1 ? 0 : at, tb, SIDE & 2 ? 0 : bt, v, n) : nullptr;
  // An operand is dropped here if it was replaced by its target or if the operation did not run.
  // With SIDE = 1 and a successful run, a is dropped and b is left to the call, which received bt.
  if (SIDE & 1 || !run) zlk_id_drop(a, at);
  if (SIDE & 2 || !run) zlk_id_drop(b, bt);
  return r;
}

// Operations without temporary flags only replace the operand.
template <int SIDE>
const t_idcommon* pick(const t_idcommon* x, int side) {
  // side is the operand's own bit: with SIDE = 2, pick(a, 1) returns a untouched and pick(b, 2)
  // returns the target of b.
  return SIDE & side ? target(x) : x;
}

// If a target is missing, r1, r2 and r3 keep the values the caller gave them.
template <int SIDE>
void gcdext(t_cctx* c, const t_idcommon* a, const t_idcommon* b, t_idcommon*& r1, t_idcommon*& r2, t_idcommon*& r3) {
  const t_idcommon* ta = pick<SIDE>(a, 1);
  const t_idcommon* tb = ta ? pick<SIDE>(b, 2) : nullptr;
  if (ta && tb) zlk_id_gcdext(c, ta, tb, r1, r2, r3);
}

template <int SIDE>
bool div_euclid(t_cctx* c, const t_idcommon* a, const t_idcommon* b, t_variable* v, t_idcommon*& q,
                t_idcommon*& r) {
  const t_idcommon* ta = pick<SIDE>(a, 1);
  const t_idcommon* tb = ta ? pick<SIDE>(b, 2) : nullptr;
  // A missing target also gives false, with q and r left unwritten.
  return ta && tb && zlk_id_div_euclid(c, ta, tb, v, q, r);
}

typedef bool (*t_fC)(const t_idcommon*, const t_idcommon*);
template <t_fC F, int SIDE>
bool cmpbool(const t_idcommon* a, const t_idcommon* b) {
  const t_idcommon* ta = pick<SIDE>(a, 1);
  const t_idcommon* tb = ta ? pick<SIDE>(b, 2) : nullptr;
  // A missing target yields false for every comparison, cmpne as well as cmpeq.
  return ta && tb && F(ta, tb);
}

typedef t_idcommon* (*t_fD)(const t_idcommon*, const t_idcommon*);
template <t_fD F, int SIDE>
t_idcommon* cmpobj(const t_idcommon* a, const t_idcommon* b) {
  const t_idcommon* ta = pick<SIDE>(a, 1);
  const t_idcommon* tb = ta ? pick<SIDE>(b, 2) : nullptr;
  return ta && tb ? F(ta, tb) : nullptr;
}

// The condition passes through; the two values select the cell.
template <int SIDE>
t_idcommon* cmpcondternaire(const t_idcommon* cond, const t_idcommon* a, const t_idcommon* b) {
  // cond is not resolved here, even if it is itself an argument.
  const t_idcommon* ta = pick<SIDE>(a, 1);
  const t_idcommon* tb = ta ? pick<SIDE>(b, 2) : nullptr;
  return ta && tb ? zlk_id_cmpcondternaire(cond, ta, tb) : nullptr;
}

template <int SIDE>
t_idcommon* crochet_poisson(const t_idcommon* a, const t_idcommon* b, int variant) {
  const t_idcommon* ta = pick<SIDE>(a, 1);
  const t_idcommon* tb = ta ? pick<SIDE>(b, 2) : nullptr;
  return ta && tb ? zlk_id_crochet_poisson(ta, tb, variant) : nullptr;
}

template <int SIDE>
t_idcommon* subst(t_cctx* c, t_idcommon* o, const t_idcommon* oldv, const t_idcommon* newv) {
  // Here bit 1 stands for o and bit 2 for newv; oldv is passed on as it is. o is resolved without
  // pick because pick returns a const pointer.
  t_idcommon* to = SIDE & 1 ? target(o) : o;
  const t_idcommon* tn = to ? pick<SIDE>(newv, 2) : nullptr;
  return to && tn ? zlk_id_subst(c, to, oldv, tn) : nullptr;
}

template <int SIDE>
t_idcommon* substpow(t_cctx* c, t_idcommon* o, const t_idcommon* oldv, int n, const t_idcommon* newv, int m) {
  t_idcommon* to = SIDE & 1 ? target(o) : o;
  const t_idcommon* tn = to ? pick<SIDE>(newv, 2) : nullptr;
  return to && tn ? zlk_id_substpow(c, to, oldv, n, tn, m) : nullptr;
}

// The argument's row against column f, row f against the argument's column, and
// the argument against itself.
template <class T>
void set3(T* t_id_vtable::*column, T left, T right, T both) {
  // Cells are filled only for types below the count at the time of the call, replacing whatever
  // they held.
  const short n = zlk_id_vtable_count();
  for (short f = 0; f < n; ++f) {
    // The diagonal cell would be written by both assignments below, so it is left for the last
    // statement. For f = 3, left goes to [11][3] and right to [3][11]; [11][11] gets both.
    if (f == IDF_MACROARG) continue;
    (g_zlk_id_vtable[IDF_MACROARG].*column)[f] = left;
    (g_zlk_id_vtable[f].*column)[IDF_MACROARG] = right;
  }
  (g_zlk_id_vtable[IDF_MACROARG].*column)[IDF_MACROARG] = both;
}

// Yields a value binding with no value, so getidc on it returns null until something else is
// substituted for it.
t_idcommon* create(char* name, short) { return new t_macroarg(name); }

}  // namespace

void macroarg_vtable_init() {
  zlk_id_register_create(IDF_MACROARG, create, 0, 0);
// The column name is pasted after zlk_id_, so A(mul) fills column mul with wrappers around
// zlk_id_mul.
#define A(col) set3<t_fA>(&t_id_vtable::col, a1<zlk_id_##col>, a2<zlk_id_##col>, a12<zlk_id_##col>)
  A(mul);
  A(matrixmul);
  A(dotmul);
  A(extmul);
  A(liemul);
  A(multrmon);
  A(add);
  A(sub);
  A(div);
  A(pow);
  A(mod);
  A(modp);
  A(atan2);
  A(gcd);
#undef A
// Each comparison has two columns: C(cmpeq) fills cmpeq_bool from the bool instance of
// zlk_id_cmpeq and cmpeq from the object-returning one.
#define C(col)                                                                                          \
  set3<t_fC>(&t_id_vtable::col##_bool, cmpbool<zlk_id_##col<bool>, 1>, cmpbool<zlk_id_##col<bool>, 2>, \
             cmpbool<zlk_id_##col<bool>, 3>);                                                           \
  set3<t_fD>(&t_id_vtable::col, cmpobj<zlk_id_##col<t_idcommon*>, 1>, cmpobj<zlk_id_##col<t_idcommon*>, 2>, \
             cmpobj<zlk_id_##col<t_idcommon*>, 3>)
  C(cmpeq);
  C(cmpne);
  C(cmpgt);
  C(cmpge);
  C(cmplt);
  C(cmple);
  C(cmpand);
  C(cmpor);
#undef C
// col names both the table column and the wrapper template above, so the two names must stay
// identical. The numbers 1, 2 and 3 are the SIDE masks, in set3's order left, right, both.
#define S(col, T) set3<T>(&t_id_vtable::col, col<1>, col<2>, col<3>)
  S(resultant, t_fK);
  S(gcdext, t_id_fB);
  S(div_euclid, t_id_fF);
  S(cmpcondternaire, t_id_fE);
  S(crochet_poisson, t_id_fG);
  S(subst, t_id_fH);
  S(substpow, t_id_fI);
#undef S
}
