// Comparison cells of the number kinds. Each relation is an empty function
// object that forwards to the typed comparison of the value types (cmpeq,
// cmplt, ..., cmpeq0, cmp0lt, ..., cmpeqneg1), and four adaptors give every
// (value types, relation) pair the one signature of a table cell. Comparisons
// answer 1 or 0, take no keep flag and never touch their operands.
//
// The typed comparisons of a value type are found where the adaptor is
// instantiated, through the value type's own namespace; those of the types that
// have none (double, the quad cell double*) are declared before this header.
#pragma once
#include "coef/bool_struct.h"  // egal_t_coef_default
#include "coef/coefnum_valueops.h"
#include "coef/coefvtable.h"

#define ZLK_CMP_FUNCTOR2(NAME, TYPED)                                            \
  struct NAME {                                                                  \
    template <class A, class B>                                                  \
    int operator()(const A& a, const B& b) const {                               \
      return (unsigned char)TYPED(a, b);                                         \
    }                                                                            \
  };
#define ZLK_CMP_FUNCTOR1(NAME, TYPED)                                            \
  struct NAME {                                                                  \
    template <class A>                                                           \
    int operator()(const A& a) const {                                           \
      return (unsigned char)TYPED(a);                                            \
    }                                                                            \
  };
ZLK_CMP_FUNCTOR2(coef_stdfunc_cmpeq, cmpeq)
ZLK_CMP_FUNCTOR2(coef_stdfunc_cmplt, cmplt)
ZLK_CMP_FUNCTOR2(coef_stdfunc_cmple, cmple)
ZLK_CMP_FUNCTOR2(coef_stdfunc_cmpgt, cmpgt)
ZLK_CMP_FUNCTOR2(coef_stdfunc_cmpge, cmpge)
ZLK_CMP_FUNCTOR1(coef_stdfunc_cmpeq0, cmpeq0)
ZLK_CMP_FUNCTOR1(coef_stdfunc_cmplt0, cmplt0)
ZLK_CMP_FUNCTOR1(coef_stdfunc_cmple0, cmple0)
ZLK_CMP_FUNCTOR1(coef_stdfunc_cmpgt0, cmpgt0)
ZLK_CMP_FUNCTOR1(coef_stdfunc_cmpge0, cmpge0)
ZLK_CMP_FUNCTOR1(coef_stdfunc_cmp0eq, cmp0eq)
ZLK_CMP_FUNCTOR1(coef_stdfunc_cmp0lt, cmp0lt)
ZLK_CMP_FUNCTOR1(coef_stdfunc_cmp0le, cmp0le)
ZLK_CMP_FUNCTOR1(coef_stdfunc_cmp0gt, cmp0gt)
ZLK_CMP_FUNCTOR1(coef_stdfunc_cmp0ge, cmp0ge)
ZLK_CMP_FUNCTOR1(coef_stdfunc_cmpeqneg1, cmpeqneg1)
#undef ZLK_CMP_FUNCTOR1
#undef ZLK_CMP_FUNCTOR2

// Two numbers: a viewed as T1, b as T2.
template <class T1, class T2, class F>
int coef_functor_stdfunc2BOOL(coef const* a, coef const* b) {
  return F()(coef2type<T1>(*a), coef2type<T2>(*b));
}
// Zero column: b is of the zero kind and is not read.
template <class T, class F>
int coef_functor_stdfuncBOOL1(coef const* a, coef const*) {
  return F()(coef2type<T>(*a));
}
// Zero row: a is of the zero kind and is not read.
template <class T, class F>
int coef_functor_stdfuncBOOL2(coef const*, coef const* b) {
  return F()(coef2type<T>(*b));
}
template <class T, class F>
int coef_functor_stdfunc1BOOL(coef const* a) {
  return F()(coef2type<T>(*a));
}

// A complex kind C is unordered with itself, with zero and with its real partner
// R, and unequal to zero and to R: those 24 cells answer 0 without a word. The
// equality of C with itself is left as it is. The types only name the pair.
template <class TC, class TR>
void coef_vtable_init_stdfunc_cmp_cplx_reel(int C, int R) {
  t_coef_vtable* v = g_zlk_coef_vtable;
  using t_row = int (*[ZLK_COEF_NKIND])(coef const*, coef const*);
  t_row t_coef_vtable::*rows[4] = {&t_coef_vtable::cmple, &t_coef_vtable::cmplt,
                                   &t_coef_vtable::cmpge, &t_coef_vtable::cmpgt};
  for (auto row : rows) (v[C].*row)[C] = egal_t_coef_default;
  for (auto row : rows) (v[C].*row)[0] = egal_t_coef_default;
  for (auto row : rows) (v[0].*row)[C] = egal_t_coef_default;
  for (auto row : rows) (v[C].*row)[R] = egal_t_coef_default;
  for (auto row : rows) (v[R].*row)[C] = egal_t_coef_default;
  v[C].cmpeq[R] = egal_t_coef_default;
  v[R].cmpeq[C] = egal_t_coef_default;
  v[C].cmpeq[0] = egal_t_coef_default;
  v[0].cmpeq[C] = egal_t_coef_default;
}
