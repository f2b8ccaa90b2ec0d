// The quad interval kind (13): a pair of quad bounds held by the coefficient in a
// 16-byte heap record of its own, computed by the quad half of the interval
// library. The quad type is the double here, so the kind has the double
// interval's precision; its values arise where a stored value carries the kind,
// as in a series file, and convert to the other modes like the double interval.
#pragma once
#include <cstdio>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"
#include "numbers/intervals/intreel_ops.h"

void coefintquad_vtable_init();

t_ldbiasinterval* intquad_cree(const double* inf, const double* sup);
t_ldbiasinterval* intquad_copy(const t_ldbiasinterval* x);
void intquad_delete(t_ldbiasinterval* x);
// [0, 0] frees the record and gives the zero kind; anything else is kind 13.
coef intquad2coef(t_ldbiasinterval* x);
t_ldbiasinterval* intdbl2intquad(const t_dbiasinterval* x);
t_dbiasinterval* intquad2intdbl(const t_ldbiasinterval* x);
// The smallest interval of quad numbers holding n.
t_ldbiasinterval* intquad_cree_ll(long long n);
void convert(t_ldbiasinterval& r, long long n);
void convert(t_ldbiasinterval& r, const rationnel& x);
coef intquad_pi2coef();

// Certain order of quad intervals, and with a quad number.
inline bool intquad_cmp_inf(const t_ldbiasinterval& x, const t_ldbiasinterval& y) { return x.sup < y.inf; }
inline bool intquad_cmp_inf_egal(const t_ldbiasinterval& x, const t_ldbiasinterval& y) { return x.sup <= y.inf; }
inline bool intquad_cmp_sup(const t_ldbiasinterval& x, const t_ldbiasinterval& y) { return x.inf > y.sup; }
inline bool intquad_cmp_sup_egal(const t_ldbiasinterval& x, const t_ldbiasinterval& y) { return x.inf >= y.sup; }
inline bool intquad_egal(const t_ldbiasinterval& x, const t_ldbiasinterval& y) {
  return x.inf == y.inf && x.sup == y.sup;
}

// Text and exchange forms: 16 digits; the exports write the midpoint.
struct SCSCP_stFileclient;
class t_cctx;
int export_openmath(t_cctx* ctx, t_ldbiasinterval* const& x, SCSCP_stFileclient** client, bool multivariate);
void tex_out_coef(t_cctx* ctx, FILE* f, t_ldbiasinterval* const& x, int monomial);
void fortran_write(FILE* f, t_ldbiasinterval* const& x);
void c_write(FILE* f, t_ldbiasinterval* const& x);
int loadFcoef(t_ldbiasinterval*& x, FILE* f);
