// Comparisons of numerical vectors element by element, with vectors of their
// kind and with numeric constants, into a real vector of 1 and 0 of the
// operands' precision; whole-vector equality; element-wise and/or; and the
// strings' comparisons that give such a vector.
#include "numeric/vectors/vecnum_cmp.h"
#include <type_traits>
#include "numbers/machine/machine.h"
#include "numbers/modes/modes.h"
#include "numeric/vectors/vecnum_coef.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

namespace {

enum t_cmp { CMP_EQ, CMP_NE, CMP_GT, CMP_GE, CMP_LT, CMP_LE };

// The element comparison: IEEE for doubles (a NaN satisfies only ne), the
// certain order of intervals, MPFR's own predicates.
template <t_cmp C, class E>
bool holds(const E& a, const E& b) {
  if constexpr (C == CMP_EQ) return vnelt::cmpeq(a, b);
  if constexpr (C == CMP_NE) return !vnelt::cmpeq(a, b);
  if constexpr (C == CMP_GT) return vnelt::cmpgt(a, b);
  if constexpr (C == CMP_GE) return vnelt::cmpge(a, b);
  if constexpr (C == CMP_LT) return vnelt::cmplt(a, b);
  if constexpr (C == CMP_LE) return vnelt::cmple(a, b);
}

template <t_cmp C, class R, class K>
t_idcommon* vecnum_cmp(const t_idcommon* x, const t_idcommon* y) {
  const K* a = static_cast<const K*>(x);
  const K* b = static_cast<const K*>(y);
  if (a->getSize() != b->getSize()) {
    zlk_runerror(143);
    return nullptr;
  }
  R* r = new R(nullptr, a->getSize());
  for (uint32_t i = 0; i < a->getSize(); ++i) r->Vset(i, holds<C>(a->get(i), b->get(i)));
  return r;
}

// v op c, or c op v when LEFT. A complex constant compares with no real
// vector, neither for an order nor for equality.
template <t_cmp C, bool LEFT, class R, class K>
t_idcommon* vecnumcoef_cmp(const t_idcommon* vector, const t_idcommon* constant) {
  const K* v = static_cast<const K*>(vector);
  const coef c = const_cast<t_constante*>(static_cast<const t_constante*>(constant))->movecoef(0);
  const bool cplx = v->Vvecnumiscplx();
  if (!iscoefadbl(c) && ((C != CMP_EQ && C != CMP_NE) || !cplx)) {
    zlk_runerror(5);
    return nullptr;
  }
  vnelt::scratch<typename K::datatype> x;
  if (!vecnum_coef_toelt(c, x.v)) return nullptr;
  R* r = new R(nullptr, v->getSize());
  for (uint32_t i = 0; i < v->getSize(); ++i)
    r->Vset(i, LEFT ? holds<C>(x.v, v->get(i)) : holds<C>(v->get(i), x.v));
  return r;
}
template <t_cmp C, class R, class K>
t_idcommon* coefvecnum_cmp(const t_idcommon* constant, const t_idcommon* vector) {
  return vecnumcoef_cmp<C, true, R, K>(vector, constant);
}

bool vecnum_vtable_cmpeq(const t_idcommon* a, const t_idcommon* b) {
  return static_cast<const t_vecnum*>(a)->Vcmpeq2bool(static_cast<const t_vecnum*>(b));
}
bool vecnum_vtable_cmpne(const t_idcommon* a, const t_idcommon* b) {
  return static_cast<const t_vecnum*>(a)->Vcmpne2bool(static_cast<const t_vecnum*>(b));
}
t_idcommon* tabnum_cmpand(const t_idcommon* a, const t_idcommon* b) {
  return const_cast<t_vecnum*>(static_cast<const t_vecnum*>(a))
      ->Vcmpand(false, const_cast<t_vecnum*>(static_cast<const t_vecnum*>(b)), false);
}
t_idcommon* tabnum_cmpor(const t_idcommon* a, const t_idcommon* b) {
  return const_cast<t_vecnum*>(static_cast<const t_vecnum*>(a))
      ->Vcmpor(false, const_cast<t_vecnum*>(static_cast<const t_vecnum*>(b)), false);
}

t_id_fD* column(t_id_vtable& row, t_cmp c) {
  switch (c) {
    case CMP_EQ: return row.cmpeq;
    case CMP_NE: return row.cmpne;
    case CMP_GT: return row.cmpgt;
    case CMP_GE: return row.cmpge;
    case CMP_LT: return row.cmplt;
    case CMP_LE: return row.cmple;
  }
  return nullptr;
}
template <t_cmp C, class R, class K>
void put(short f) {
  column(g_zlk_id_vtable[f], C)[f] = vecnum_cmp<C, R, K>;
  column(g_zlk_id_vtable[f], C)[IDF_CONSTANTE] = vecnumcoef_cmp<C, false, R, K>;
  column(g_zlk_id_vtable[IDF_CONSTANTE], C)[f] = coefvecnum_cmp<C, R, K>;
}
// A kind K with its result kind R: equality always, the orders, and and/or,
// for the real kinds.
template <class R, class K>
void register_kind(short f) {
  put<CMP_EQ, R, K>(f);
  put<CMP_NE, R, K>(f);
  if constexpr (std::is_same_v<R, K>) {
    put<CMP_GT, R, K>(f);
    put<CMP_GE, R, K>(f);
    put<CMP_LT, R, K>(f);
    put<CMP_LE, R, K>(f);
    g_zlk_id_vtable[f].cmpand[f] = tabnum_cmpand;
    g_zlk_id_vtable[f].cmpor[f] = tabnum_cmpor;
  }
  g_zlk_id_vtable[f].cmpeq_bool[f] = vecnum_vtable_cmpeq;
  g_zlk_id_vtable[f].cmpne_bool[f] = vecnum_vtable_cmpne;
}

// The truth of a string comparison as a one-element real vector of the mode.
t_idcommon* truth(bool b) {
  t_vecnum* v = g_zlk_vecnum_vtable[modenum_gettabnumreel(nullptr)].new_vecnum(nullptr, 1);
  v->Vset(0, b ? 1 : 0);
  return v;
}

}  // namespace

t_idcommon* chaine_cmpeq_chaine_vecnum(const t_idcommon* a, const t_idcommon* b) { return truth(chaine_cmpeq(a, b)); }
t_idcommon* chaine_cmpne_chaine_vecnum(const t_idcommon* a, const t_idcommon* b) { return truth(chaine_cmpne(a, b)); }
t_idcommon* chaine_cmplt_chaine_vecnum(const t_idcommon* a, const t_idcommon* b) { return truth(chaine_cmplt(a, b)); }
t_idcommon* chaine_cmple_chaine_vecnum(const t_idcommon* a, const t_idcommon* b) { return truth(chaine_cmple(a, b)); }
t_idcommon* chaine_cmpgt_chaine_vecnum(const t_idcommon* a, const t_idcommon* b) { return truth(chaine_cmpgt(a, b)); }
t_idcommon* chaine_cmpge_chaine_vecnum(const t_idcommon* a, const t_idcommon* b) { return truth(chaine_cmpge(a, b)); }

void vecnum_cmp_register_machine() {
  register_kind<t_vecnumdbl, t_vecnumdbl>(IDF_VECDBL);
  register_kind<t_vecnumquad, t_vecnumquad>(IDF_VECQUAD);
  register_kind<t_vecnumdbl, t_vecnumzdbl>(IDF_VECZDBL);
  register_kind<t_vecnumquad, t_vecnumzquad>(IDF_VECZQUAD);
  // the strings' comparisons into vectors, once the strings have their flag
  const short s = t_chaine::getregisteredflag();
  if (s >= zlk_id_vtable_count()) return;
  t_id_vtable& row = g_zlk_id_vtable[s];
  row.cmpeq[s] = chaine_cmpeq_chaine_vecnum;
  row.cmpne[s] = chaine_cmpne_chaine_vecnum;
  row.cmplt[s] = chaine_cmplt_chaine_vecnum;
  row.cmple[s] = chaine_cmple_chaine_vecnum;
  row.cmpgt[s] = chaine_cmpgt_chaine_vecnum;
  row.cmpge[s] = chaine_cmpge_chaine_vecnum;
}
void vecnum_cmp_register_intdbl() { register_kind<t_vecnumintdbl, t_vecnumintdbl>(t_intdbltype::flag); }
void vecnum_cmp_register_fpmp() { register_kind<t_vecnumfpmp, t_vecnumfpmp>(IDF_VECFPMP); }
void vecnum_cmp_register_zfpmp() { register_kind<t_vecnumfpmp, t_vecnumzfpmp>(IDF_VECZFPMP); }
