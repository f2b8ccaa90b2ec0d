// Registration of the standard functions of a number kind: each kind's
// initialiser instantiates these routines with its value types and calls them,
// after its shared numeric entries and its own cells, in this order:
//
//   real kind T:                 coef_vtable_init_stdfunc<T>(k);
//                                coef_vtable_init_stdfunc_reel_to_reel<T>(k);
//   complex kind TC, partner TR: coef_vtable_init_stdfunc<TC>(k);
//                                coef_vtable_init_stdfunc_cplx_to_reel<TC, TR>(k);
//                                coef_vtable_init_stdfunc_cmp_cplx_reel<TC, TR>(k, r);
//   exact kind T computing in R: coef_vtable_init_stdfunc<T, R>(k), then, when real,
//                                coef_vtable_init_stdfunc_reel_to_reel<T, R>(k);
//   ordered pair of real kinds:  coef_vtable_init_stdfunc_reel_reel<T1, T2>(k1, k2).
//
// The routines only store addresses of template instances, so a kind that
// registers later reaches the same cells. What each value type must provide
// (found where the routines are instantiated, through the type's namespace; for
// double and the quad cell declared before this header):
//   functions  zlk_cos ... zlk_log10 (r, x); zlk_pow_ui (r, x, n) and (x, n);
//              real kinds: zlk_abs, zlk_arg (r, x), zlk_atan2 (r, y, x);
//              complex kinds: zlk_sqrt (r, x), zlk_arg (real r, z), convert (complexe&, z);
//              exact kinds: convert (R&, x);
//   compare    cmpeq (a, b), cmpeq0 (a), cmp0eq (b); real kinds also cmplt, cmple,
//              cmpgt, cmpge, their zero forms and cmpeqneg1;
//   values     allocate, move2coef, copy2coef;
//   writers    export_openmath (ctx, x, client, multivariate), tex_out_coef
//              (ctx, file, x, monomial), and, for the kinds computing in their own
//              type, fortran_write (file, x), c_write (file, x), loadFcoef (x, file).
#pragma once
#include "coef/coefnum_cmp.h"
#include "coef/coefnum_convert.h"
#include "coef/coefnum_loadf.h"
#include "coef/coefnum_output.h"
#include "coef/coefnum_stdfunc.h"

namespace coefnum_register_detail {
template <class T, class F>
constexpr coef (*plain())(t_cctx*, coef*, int) { return coef_functor_stdfunc<T, F>; }
template <class T, class R, class F>
constexpr coef (*viacvt())(t_cctx*, coef*, int) { return coef_functor_stdfunccvt<T, R, F>; }

// Equality with the same kind and with zero, both orders.
template <class T>
void cmpeq_cells(t_coef_vtable* v, int k) {
  v[k].cmpeq[k] = coef_functor_stdfunc2BOOL<T, T, coef_stdfunc_cmpeq>;
  v[k].cmpeq[0] = coef_functor_stdfuncBOOL1<T, coef_stdfunc_cmpeq0>;
  v[0].cmpeq[k] = coef_functor_stdfuncBOOL2<T, coef_stdfunc_cmp0eq>;
}

template <class T>
void general_tail(t_coef_vtable* v, int k) {
  t_coef_vtable& r = v[k];
  r.power_ui = coef_functor_stdfuncui<T>;
  cmpeq_cells<T>(v, k);
  r.export_openmath = coefnum_export_openmath<T>;
  r.tex_out = coefnum_tex_out_coef<T>;
}

// Order with the same kind, with zero in both orders, and the -1 test.
template <class T>
void order_cells(t_coef_vtable* v, int k) {
  t_coef_vtable& r = v[k];
  r.cmple[k] = coef_functor_stdfunc2BOOL<T, T, coef_stdfunc_cmple>;
  r.cmplt[k] = coef_functor_stdfunc2BOOL<T, T, coef_stdfunc_cmplt>;
  r.cmpge[k] = coef_functor_stdfunc2BOOL<T, T, coef_stdfunc_cmpge>;
  r.cmpgt[k] = coef_functor_stdfunc2BOOL<T, T, coef_stdfunc_cmpgt>;
  r.cmple[0] = coef_functor_stdfuncBOOL1<T, coef_stdfunc_cmple0>;
  r.cmplt[0] = coef_functor_stdfuncBOOL1<T, coef_stdfunc_cmplt0>;
  r.cmpge[0] = coef_functor_stdfuncBOOL1<T, coef_stdfunc_cmpge0>;
  r.cmpgt[0] = coef_functor_stdfuncBOOL1<T, coef_stdfunc_cmpgt0>;
  v[0].cmple[k] = coef_functor_stdfuncBOOL2<T, coef_stdfunc_cmp0le>;
  v[0].cmplt[k] = coef_functor_stdfuncBOOL2<T, coef_stdfunc_cmp0lt>;
  v[0].cmpge[k] = coef_functor_stdfuncBOOL2<T, coef_stdfunc_cmp0ge>;
  v[0].cmpgt[k] = coef_functor_stdfuncBOOL2<T, coef_stdfunc_cmp0gt>;
}
}  // namespace coefnum_register_detail

// General registration of a kind whose functions compute in its own type T.
template <class T>
void coef_vtable_init_stdfunc(int k) {
  using namespace coefnum_register_detail;
  t_coef_vtable* v = g_zlk_coef_vtable;
  t_coef_vtable& r = v[k];
#define ZLK_REG(f) r.f = plain<T, coef_stdfunc_##f>();
  ZLK_STDFUNC_ELEMENTARY(ZLK_REG)
#undef ZLK_REG
  general_tail<T>(v, k);
  r.fortran_write = coefnum_fortran_write_coef<T>;
  r.c_write = coefnum_c_write_coef<T>;
  r.copycoef = coefnum_copycoef<T>;
  r.pleintocreu = coefnum_copycoef<T>;
  r.creutoplein = coefnum_copycoef<T>;
  r.loadF = coefnum_loadF_coef<T>;
}

// General registration of an exact kind T whose functions compute in R
// (double or complexe); its power stays in T, and its C, Fortran and file
// forms are its own initialiser's.
template <class T, class R>
void coef_vtable_init_stdfunc(int k) {
  using namespace coefnum_register_detail;
  t_coef_vtable* v = g_zlk_coef_vtable;
  t_coef_vtable& r = v[k];
#define ZLK_REG(f) r.f = viacvt<T, R, coef_stdfunc_##f>();
  ZLK_STDFUNC_ELEMENTARY(ZLK_REG)
#undef ZLK_REG
  general_tail<T>(v, k);
  r.copycoef = coefnum_copycoef<T>;
  r.pleintocreu = coefnum_copycoef<T>;
  r.creutoplein = coefnum_copycoef<T>;
}

// A complex kind TC whose argument is a number of its real partner type TR.
template <class TC, class TR>
void coef_vtable_init_stdfunc_cplx_to_reel(int k) {
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.arg = coef_functor_stdfunc_cplx_to_reel<TC, TR>;
  r.sqrt = coef_functor_stdfunc<TC, coef_stdfunc_sqrt>;
  r.coef2zdbl = coefnum_coef2zdbl<TC>;
}

// What only the real kinds have: abs, arg, atan2, order and the -1 test.
template <class T>
void coef_vtable_init_stdfunc_reel_to_reel(int k) {
  using namespace coefnum_register_detail;
  t_coef_vtable* v = g_zlk_coef_vtable;
  t_coef_vtable& r = v[k];
  r.abs = coef_functor_stdfunc<T, coef_stdfunc_abs>;
  r.arg = coef_functor_stdfunc<T, coef_stdfunc_arg>;
  r.atan2[k] = coef_functor_stdfunc2<T>;
  order_cells<T>(v, k);
  v[k].cmpeq[0] = coef_functor_stdfuncBOOL1<T, coef_stdfunc_cmpeq0>;
  v[0].cmpeq[k] = coef_functor_stdfuncBOOL2<T, coef_stdfunc_cmp0eq>;
  r.cmp_egal_neg1 = coef_functor_stdfunc1BOOL<T, coef_stdfunc_cmpeqneg1>;
}

// The exact real kinds: abs in T, atan2 through R (double); arg is the kind's own.
template <class T, class R>
void coef_vtable_init_stdfunc_reel_to_reel(int k) {
  using namespace coefnum_register_detail;
  t_coef_vtable* v = g_zlk_coef_vtable;
  t_coef_vtable& r = v[k];
  r.abs = coef_functor_stdfunc<T, coef_stdfunc_abs>;
  r.atan2[k] = coef_functor_stdfunc2cvt<T, R>;
  order_cells<T>(v, k);
  r.cmp_egal_neg1 = coef_functor_stdfunc1BOOL<T, coef_stdfunc_cmpeqneg1>;
}

// Equality and order between two different real kinds, in both operand orders.
template <class T1, class T2>
void coef_vtable_init_stdfunc_reel_reel(int k1, int k2) {
  t_coef_vtable* v = g_zlk_coef_vtable;
  v[k1].cmpeq[k2] = coef_functor_stdfunc2BOOL<T1, T2, coef_stdfunc_cmpeq>;
  v[k1].cmple[k2] = coef_functor_stdfunc2BOOL<T1, T2, coef_stdfunc_cmple>;
  v[k1].cmplt[k2] = coef_functor_stdfunc2BOOL<T1, T2, coef_stdfunc_cmplt>;
  v[k1].cmpge[k2] = coef_functor_stdfunc2BOOL<T1, T2, coef_stdfunc_cmpge>;
  v[k1].cmpgt[k2] = coef_functor_stdfunc2BOOL<T1, T2, coef_stdfunc_cmpgt>;
  v[k2].cmpeq[k1] = coef_functor_stdfunc2BOOL<T2, T1, coef_stdfunc_cmpeq>;
  v[k2].cmple[k1] = coef_functor_stdfunc2BOOL<T2, T1, coef_stdfunc_cmple>;
  v[k2].cmplt[k1] = coef_functor_stdfunc2BOOL<T2, T1, coef_stdfunc_cmplt>;
  v[k2].cmpge[k1] = coef_functor_stdfunc2BOOL<T2, T1, coef_stdfunc_cmpge>;
  v[k2].cmpgt[k1] = coef_functor_stdfunc2BOOL<T2, T1, coef_stdfunc_cmpgt>;
}
