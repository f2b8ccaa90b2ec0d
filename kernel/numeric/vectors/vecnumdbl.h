// The vector classes of the machine kinds and of double intervals: doubles
// (flag 9, "vnumR"), quads (13, computed in double), double intervals (a flag
// handed out at start-up), complex doubles (10, "vnumC") and complex quads (12).
#pragma once
#include <cstdint>
#include "numeric/vectors/vecnumt.h"
#include "runtime/objects/objects.h"

// Defines one final vector kind over its typed base. create returns an unnamed vector of the same
// kind, so code that knows only the base can obtain a matching result; Create returns a named,
// empty one. Both hand a new object to the caller. FLAG is evaluated at each construction, which
// lets the interval kind use a flag that is assigned at run time.
#define ZLK_VECNUM_LEAF(V, BASE, FLAG)                                              \
  class V : public BASE {                                                           \
   public:                                                                          \
    V(const char* name, uint64_t n) : BASE(FLAG, name, n) {}                        \
    ~V() override {}                                                                \
    V* create(uint64_t n) const override { return new V(nullptr, n); }              \
    static V* Create(const char* name) { return new V(name, 0); }                   \
    int Vwritefile_line_sep(t_cctx* cctx, FILE* f, uint64_t i) const override;      \
    int Vwritefile_line(FILE* f, unsigned long long i) const override;              \
    int Vwritefmtfile_line_vecnum(FILE* f, const char* fmt, const char* fmt2,       \
                                  uint64_t i) const override;                       \
  };

ZLK_VECNUM_LEAF(t_vecnumdbl, t_vecnumtreal<t_dbltype>, IDF_VECDBL)
ZLK_VECNUM_LEAF(t_vecnumquad, t_vecnumtreal<t_quadtype>, IDF_VECQUAD)
ZLK_VECNUM_LEAF(t_vecnumintdbl, t_vecnumtreal<t_intdbltype>, t_intdbltype::flag)
typedef t_vecnumtcplx<t_zdbltype, t_vecnumdbl> t_vecnumtcplx_zdbl;
// The typedef is needed because the comma between the template arguments would otherwise split the
// macro's BASE argument in two.
typedef t_vecnumtcplx<t_zquadtype, t_vecnumquad> t_vecnumtcplx_zquad;
ZLK_VECNUM_LEAF(t_vecnumzdbl, t_vecnumtcplx_zdbl, IDF_VECZDBL)
ZLK_VECNUM_LEAF(t_vecnumzquad, t_vecnumtcplx_zquad, IDF_VECZQUAD)
#undef ZLK_VECNUM_LEAF

extern template class t_vecnumt<t_dbltype>;
// These declarations keep including files from instantiating the templates themselves; each needs
// one explicit instantiation definition in the program, or linking fails.
extern template class t_vecnumt<t_quadtype>;
extern template class t_vecnumt<t_intdbltype>;
extern template class t_vecnumt<t_zdbltype>;
extern template class t_vecnumt<t_zquadtype>;
extern template class t_vecnumtreal<t_dbltype>;
extern template class t_vecnumtreal<t_quadtype>;
extern template class t_vecnumtreal<t_intdbltype>;
// The complex bases take the matching real vector class as a parameter, so the real classes come
// first.
extern template class t_vecnumtcplx<t_zdbltype, t_vecnumdbl>;
extern template class t_vecnumtcplx<t_zquadtype, t_vecnumquad>;
