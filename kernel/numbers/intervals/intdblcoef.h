// The double interval kind (11): a pair of double bounds [inf, sup] held by the
// coefficient in a 16-byte heap record of its own; block arrays and vectors hold
// the records in place. Also the shared interval constants and the script's
// interval constructor.
#pragma once
#include <cstdio>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/modes/modenum.h"
#include "numbers/intlib/bias.h"
#include "numbers/intervals/intreel_ops.h"
#include "numbers/common/numlife_machine.h"

void coefintdbl_vtable_init();
// The interval library's start and the shared constants; run once.
void interval_init();

extern t_dbiasinterval* gc_intdblzero;
extern t_dbiasinterval* gc_intdbl1;
extern t_dbiasinterval* gc_intdblpi;
extern t_ldbiasinterval* gc_intquadzero;
extern t_ldbiasinterval* gc_intquad1;
extern t_ldbiasinterval* gc_intquadpi;
extern t_dcbiasinterval* gc_zintdblzero;
extern t_ldcbiasinterval* gc_zintquadzero;

t_dbiasinterval* intdbl_cree(double inf, double sup);
t_dbiasinterval* intdbl_copy(const t_dbiasinterval* x);
void intdbl_delete(t_dbiasinterval* x);
// Wraps a record into a coefficient: [0, 0] (of either zero sign) frees it and
// gives the zero kind; anything else, an interval holding 0 included, is kind 11.
coef intdbl2coef(t_dbiasinterval* x);
// The smallest interval of doubles holding n.
t_dbiasinterval* intdbl_cree_ll(long long n);
void convert(t_dbiasinterval& r, long long n);
// The outward-rounded quotient of the enclosures of numerator and denominator.
void convert(t_dbiasinterval& r, const rationnel& x);
coef intdbl_pi2coef();

// The value of the interval constructor <a|b> in the current numeric mode: the
// hull of the two bounds in the interval modes (not tested against zero), their
// midpoint in the mode's own arithmetic in the point modes. The operands stay
// with the caller. A bound of another kind in an interval mode is a run-time
// error and gives the zero kind.
coef interval_cree(const coef& a, const coef& b);

// Registers F (the value of a coefficient of `kind` in mode m, the source only
// read) as the kind's conversion to m, in place and as a copy.
namespace interval_detail {
template <coef (*F)(const coef&)>
coef convcopy(coef c) {
  return F(c);
}
template <coef (*F)(const coef&)>
void convinplace(coef* c) {
  coef r = F(*c);
  coef_rec(*c).deletecoef(c);
  *c = r;
}
}  // namespace interval_detail
template <coef (*F)(const coef&)>
void interval_regconv(int kind, t_eModeNum m) {
  g_zlk_coef_vtable[kind].convertmodenum[m] = interval_detail::convinplace<F>;
  g_zlk_coef_vtable[kind].convertmodenumcopy[m] = interval_detail::convcopy<F>;
}

// The typed arithmetic, functions and order of the records: numbers/intervals/intreel_ops.h.

// Text and exchange forms. The Fortran and C exports write the midpoint; a
// formatted-file line holds the two bounds rounded outward.
struct SCSCP_stFileclient;
class t_cctx;
int export_openmath(t_cctx* ctx, t_dbiasinterval* const& x, SCSCP_stFileclient** client, bool multivariate);
void tex_out_coef(t_cctx* ctx, FILE* f, t_dbiasinterval* const& x, int monomial);
void fortran_write(FILE* f, t_dbiasinterval* const& x);
void c_write(FILE* f, t_dbiasinterval* const& x);
// Two blank-separated bounds of at most 255 characters each; a longer token
// fails the read instead of leaving its rest to be read as a further number.
int loadFcoef(t_dbiasinterval*& x, FILE* f);
// The n (at most 4) bounds of a formatted-file line, read alternately downward
// and upward, and the rest of the line; 0 when a token is missing or longer than
// 255 characters, or a reading set errno.
int interval_loadbounds(FILE* f, double* bounds, int n);
