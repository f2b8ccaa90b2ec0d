// The vector classes of the multiprecision floating kinds: MPFR reals (flag 14)
// and MPC complexes (flag 15), the vectors of the MPFR numeric mode. Their
// seventeen elementary functions cut long vectors into blocks that run on the
// scheduler; every other operation is the typed template's, sequential.
#pragma once
#include <cstdint>
#include <cstdio>
#include "numeric/vectors/vecnumt.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"

// Elements per block of the parallel element loops at a working precision of
// bits: about 320000 bits of elements, at least 10.
int32_t vecnummp_grain(int32_t bits);

// body.run(first, last) over 0 .. n - 1: on the calling thread below one grain,
// else through the scheduler in blocks of one grain, the last block on the
// calling thread, when the context allows parallel work.
template <class B>
void vecnummp_loop(t_cctx& cctx, uint32_t n, B& body) {
  if (n == 0) return;
  const uint32_t grain = (uint32_t)vecnummp_grain(cctx.getMpfrBitPrecision());
  if (n < grain) {
    body.run(0, n - 1);
    return;
  }
  parallel_loop_for_range_Ngrain<B, uint64_t>(cctx, grain, 0, (uint64_t)n - 1, body);
}

// The loop body of one element function F: destination and source are
// borrowed; blocks write disjoint elements.
template <class V, class F>
struct t_vecnummp_applyall_par : VELTA_info {
  V* dst;
  const V* src;
  t_vecnummp_applyall_par(V* d, const V* s) : dst(d), src(s) {}
  void run(uint64_t first, uint64_t last) {
    F f;
    // at high precision an element takes long: an error raised meanwhile ends the loop
    for (uint64_t i = first; i <= last && first <= last && !zlk_errorflag(); ++i) f(dst->get(i), src->get(i));
  }
};

// The function objects of the element functions, one per function.
#define ZLK_VECNUMMP_FUNCTOR(F)                             \
  struct function_V##F {                                    \
    void init() {}                                          \
    template <class D>                                      \
    void operator()(D& r, const D& x) const {               \
      vnelt::f_##F(r, x);                                   \
    }                                                       \
  };
namespace vecnummp {
ZLK_VECNUMMP_FUNCTOR(cos)
ZLK_VECNUMMP_FUNCTOR(sin)
ZLK_VECNUMMP_FUNCTOR(tan)
ZLK_VECNUMMP_FUNCTOR(acos)
ZLK_VECNUMMP_FUNCTOR(asin)
ZLK_VECNUMMP_FUNCTOR(atan)
ZLK_VECNUMMP_FUNCTOR(cosh)
ZLK_VECNUMMP_FUNCTOR(sinh)
ZLK_VECNUMMP_FUNCTOR(tanh)
ZLK_VECNUMMP_FUNCTOR(acosh)
ZLK_VECNUMMP_FUNCTOR(asinh)
ZLK_VECNUMMP_FUNCTOR(atanh)
ZLK_VECNUMMP_FUNCTOR(exp)
ZLK_VECNUMMP_FUNCTOR(log)
ZLK_VECNUMMP_FUNCTOR(log10)
ZLK_VECNUMMP_FUNCTOR(sqrt)
ZLK_VECNUMMP_FUNCTOR(conj)
}  // namespace vecnummp
#undef ZLK_VECNUMMP_FUNCTOR

// F over every element of v: into v itself when it is handed over, else into a
// new vector at the current precision. The grain follows the precision of the
// calling thread's context.
template <class V, class F>
V* vecnummp_applyall(V* v, int temporary) {
  V* r = temporary ? v : static_cast<V*>(v->create(v->getSize()));
  t_vecnummp_applyall_par<V, F> body(r, v);
  vecnummp_loop(*t_cctx::getLocalCctx(), v->getSize(), body);
  return r;
}

#define ZLK_VECNUMMP_FUNC(F, V)                                                          \
  t_idcommon* V(t_cctx*, int temporary) override {                                      \
    return vecnummp_applyall<self, vecnummp::function_##V>(this, temporary);             \
  }
#define ZLK_VECNUMMP_MEMBERS(CLASS)                                                     \
  typedef CLASS self;                                                                   \
  CLASS(const char* name, uint64_t n);                                                  \
  ~CLASS() override {}                                                                  \
  CLASS* create(uint64_t n) const override { return new CLASS(nullptr, n); }             \
  static CLASS* Create(const char* name) { return new CLASS(name, 0); }                  \
  int Vwritefile_line_sep(t_cctx* cctx, FILE* f, uint64_t i) const override;            \
  int Vwritefile_line(FILE* f, unsigned long long i) const override;                    \
  int Vwritefmtfile_line_vecnum(FILE* f, const char* fmt, const char* fmt2,             \
                                uint64_t i) const override;                             \
  ZLK_VECNUMMP_FUNC(cos, Vcos)                                                          \
  ZLK_VECNUMMP_FUNC(sin, Vsin)                                                          \
  ZLK_VECNUMMP_FUNC(tan, Vtan)                                                          \
  ZLK_VECNUMMP_FUNC(acos, Vacos)                                                        \
  ZLK_VECNUMMP_FUNC(asin, Vasin)                                                        \
  ZLK_VECNUMMP_FUNC(atan, Vatan)                                                        \
  ZLK_VECNUMMP_FUNC(cosh, Vcosh)                                                        \
  ZLK_VECNUMMP_FUNC(sinh, Vsinh)                                                        \
  ZLK_VECNUMMP_FUNC(tanh, Vtanh)                                                        \
  ZLK_VECNUMMP_FUNC(acosh, Vacosh)                                                      \
  ZLK_VECNUMMP_FUNC(asinh, Vasinh)                                                      \
  ZLK_VECNUMMP_FUNC(atanh, Vatanh)                                                      \
  ZLK_VECNUMMP_FUNC(exp, Vexp)                                                          \
  ZLK_VECNUMMP_FUNC(log, Vlog)                                                          \
  ZLK_VECNUMMP_FUNC(log10, Vlog10)                                                      \
  ZLK_VECNUMMP_FUNC(sqrt, Vsqrt)                                                        \
  ZLK_VECNUMMP_FUNC(conj, Vconj)

class t_vecnumfpmp : public t_vecnumtreal<t_fpmptype> {
 public:
  ZLK_VECNUMMP_MEMBERS(t_vecnumfpmp)
  // The header, then "m_arData = NULL" or every element as a file line.
  void Vdebug(FILE* f) const override;
};
typedef t_vecnumtcplx<t_zfpmptype, t_vecnumfpmp> t_vecnumtcplx_zfpmp;
class t_vecnumzfpmp : public t_vecnumtcplx_zfpmp {
 public:
  ZLK_VECNUMMP_MEMBERS(t_vecnumzfpmp)
};
#undef ZLK_VECNUMMP_MEMBERS
#undef ZLK_VECNUMMP_FUNC

extern template class t_vecnumt<t_fpmptype>;
extern template class t_vecnumt<t_zfpmptype>;
extern template class t_vecnumtreal<t_fpmptype>;
extern template class t_vecnumtcplx<t_zfpmptype, t_vecnumfpmp>;

// A new MPC vector at the current precision holding the elements of the MPC
// vector v.
t_vecnum* vnzfpmp_copy(const t_vecnum* v);
// first, first + step, ... not beyond last, in MPFR at the current precision:
// errors 246, 245, 244 and 375 as the double ranges; null after an error.
t_vecnum* vnfpmp_init_vnumr(const coef& first, const coef& last, const coef& step);

// The conversions between the MPFR kinds and the machine kinds: new vectors at
// the current precision (or rounded to nearest into doubles); the nocopy forms
// release their source.
t_vecnum* tabnum_fpmp_copy(const t_vecnum* v);
t_vecnum* tabnum_reel_to_fpmp(const t_vecnum* v);
t_vecnum* tabnum_reel_to_fpmp_nocopy(t_vecnum* v);
t_vecnum* tabnum_quad_to_fpmp(const t_vecnum* v);
t_vecnum* tabnum_quad_to_fpmp_nocopy(t_vecnum* v);
t_vecnum* tabnum_fpmp_to_reel(const t_vecnum* v);
t_vecnum* tabnum_fpmp_to_reel_nocopy(t_vecnum* v);
t_vecnum* tabnum_fpmp_to_zfpmp(const t_vecnum* v);
t_vecnum* tabnum_compl_to_zfpmp(const t_vecnum* v);
t_vecnum* tabnum_compl_to_zfpmp_nocopy(t_vecnum* v);
t_vecnum* tabnum_zquad_to_zfpmp(const t_vecnum* v);
t_vecnum* tabnum_zquad_to_zfpmp_nocopy(t_vecnum* v);
t_vecnum* tabnum_zfpmp_to_compl(const t_vecnum* v);
t_vecnum* tabnum_zfpmp_to_compl_nocopy(t_vecnum* v);
