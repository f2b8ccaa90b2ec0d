/*
 * Builds, converts and registers interval coefficients whose two bounds live in a heap record.
 * Creators return a record owned by the caller, and wrapping it into a coefficient hands that
 * ownership over or frees the record at [0, 0]. Integers and rationals enter through
 * outward-rounded enclosures, while conversions to point modes keep only the midpoint. The
 * registration function at the end installs these routines in the kind's table and in the tables
 * of the kinds that convert into it; it relies on the shared constants made by interval_init.
 */
#include "numbers/intervals/intquadcoef.h"
#include "coef/clean.h"
#include "numbers/intervals/interval_register.h"
#include <cmath>
#include <cstdlib>
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefnum_pairarith.h"
#include "coef/coefnum_register.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/intervals/affinterval.h"
#include "numbers/machine/dblcoef.h"
#include "numbers/text/dblcoef_text.h"
#include "numbers/intervals/intdblcoef.h"
#include "numbers/modes/modenum.h"
#include "numbers/machine/quadcoef.h"
#include "runtime/objects/objects.h"

t_ldbiasinterval* intquad_cree(const double* inf, const double* sup) {
  t_ldbiasinterval* p;
  zlk_alloccell(p);
  p->inf = *inf;
  p->sup = *sup;
  return p;
}
t_ldbiasinterval* intquad_copy(const t_ldbiasinterval* x) { return intquad_cree(&x->inf, &x->sup); }
void intquad_delete(t_ldbiasinterval* x) { free(x); }

// Consumes x: the record is freed here or moves into the coefficient, so the caller must not use
// or free it afterwards.
coef intquad2coef(t_ldbiasinterval* x) {
  if (zlk_iszero(*x)) {
    intquad_delete(x);
    return coef_zero();
  }
  return move2coef(x);
}
t_ldbiasinterval* intdbl2intquad(const t_dbiasinterval* x) { return intquad_cree(&x->inf, &x->sup); }
t_dbiasinterval* intquad2intdbl(const t_ldbiasinterval* x) {
  t_dbiasinterval* r = intdbl_cree(0, 0);
  ldBiasI2I(r, x);
  return r;
}

void convert(t_ldbiasinterval& r, long long n) {
  const double d = (double)n;
  r = {d, d};
  // the nearest quad may lie on either side of n: widen that side one step
  const __int128 back = (__int128)d;
  // For n = 2^53 + 1, d is 2^53, below n, so only sup moves up, to 2^53 + 2. For n = 2^63 - 1, d
  // is 2^63, which a long long cannot hold; hence the comparison in 128 bits.
  if (back > n) r.inf = ldBiasPredR(&d);
  if (back < n) r.sup = ldBiasSuccR(&d);
}
t_ldbiasinterval* intquad_cree_ll(long long n) {
  t_ldbiasinterval* p;
  zlk_alloccell(p);
  convert(*p, n);
  return p;
}
void convert(t_ldbiasinterval& r, const rationnel& x) {
  t_ldbiasinterval n, d;
  convert(n, (long long)x.num);
  convert(d, (long long)x.den);
  // For 1/3 the operands are exactly [1, 1] and [3, 3], so all the widening comes from this
  // division.
  ldBiasDivII(&r, &n, &d);
}
// Hands out a copy because deleting a coefficient frees its record, which would destroy the shared
// constant.
coef intquad_pi2coef() { return move2coef(intquad_copy(gc_intquadpi)); }

ZLK_INTREEL_DEFS(t_ldbiasinterval, ldBias)

void tex_out_coef(t_cctx* ctx, FILE* f, t_ldbiasinterval* const& x, int) {
  tex_out_sign(ctx, f, false);
  fputs(" [ ", f);
  intquad_write(f, x->inf, -1);
  fputs(" , ", f);
  intquad_write(f, x->sup, 1);
  fputs(" ] ", f);
}
void fortran_write(FILE* f, t_ldbiasinterval* const& x) { fortran_write(f, ldBiasMid(x)); }
void c_write(FILE* f, t_ldbiasinterval* const& x) { c_write(f, ldBiasMid(x)); }
// Fills the record x already points to, so x must be allocated; a failed read leaves it unchanged.
int loadFcoef(t_ldbiasinterval*& x, FILE* f) {
  double b[2];
  if (!interval_loadbounds(f, b, 2)) return 0;
  *x = {b[0], b[1]};
  return 1;
}

namespace {

double intquad_coef2dbl(const coef* c) { return ldBiasMid(coef_ptr<t_ldbiasinterval*>(*c)); }
long long intquad_coef2ll(const coef* c) { return dbl_saturate_ll(ldBiasMid(coef_ptr<t_ldbiasinterval*>(*c))); }

// Out of the quad interval mode: the midpoint in the point modes (a double
// kept as the double kind even at zero), the same bounds in the double interval
// mode.
coef intquad_todbl(const coef& c) {
  // Filled in by hand so that [-1, 1] gives a double 0.0 and not the zero kind.
  coef r = coef_zero();
  coef2type<double>(r) = ldBiasMid(coef_ptr<t_ldbiasinterval*>(c));
  r.flag = BH_DBL;
  return r;
}
coef intquad_toquad(const coef& c) { return quadstack2coef(ldBiasMid(coef_ptr<t_ldbiasinterval*>(c))); }
coef intquad_tointdbl(const coef& c) { return intdbl2coef(intquad2intdbl(coef_ptr<t_ldbiasinterval*>(c))); }

// Into the quad interval mode: the real machine kinds and the double interval.
coef intquad_fromreal(const coef& c) {
  t_ldbiasinterval* p;
  zlk_alloccell(p);
  switch (c.flag) {
    case BH_DBL: *p = {coef2type<double>(c), coef2type<double>(c)}; break;
    case BH_QUAD: *p = {*coef_ptr<double*>(c), *coef_ptr<double*>(c)}; break;
    case BH_RAT: convert(*p, coef2type<rationnel>(c)); break;
    case BH_INTDBL: {
      const t_dbiasinterval* x = coef_ptr<t_dbiasinterval*>(c);
      *p = {x->inf, x->sup};
      break;
    }
    // The cell was allocated before the kind was known, so it is released here. The result must be
    // a copy, since the in-place conversion deletes its source afterwards.
    default: intquad_delete(p); return copycoef(c);
  }
  return intquad2coef(p);
}

}  // namespace

void coefintquad_vtable_init() {
  const int k = BH_INTQUAD;
  t_coef_vtable& r = interval_vtable_init_reel<t_ldbiasinterval>(k, "INTQUAD");
  r.clean_eps = r.clean_rateps = clean_eps_intquad;
  g_BHSize[k] = sizeof(t_ldbiasinterval);
  // Copies the pointer's current value, so interval_init, called by coefintdbl_vtable_init, must
  // have run before; otherwise null would be stored here and for the unit.
  g_BHZero[k] = gc_intquadzero;
  gc_BHUn[k] = gc_intquad1;
  gc_BHReel[k] = BH_INTQUAD;
  gc_BHCplx[k] = BH_ZINTQUAD;
  r.pi2coef = intquad_pi2coef;
  r.saveF = intquad_saveF_coef;
  r.aff_fact_coef = sortie_fact_intquad_file_coef;
  r.MLConcept_write = intquad_MLConcept_write;
  r.coef2dbl = intquad_coef2dbl;
  r.coef2ll = intquad_coef2ll;

  // Conversions into this mode go in each source kind's table, those out of it in this kind's own.
  for (int kind : {BH_DBL, BH_RAT, BH_QUAD, BH_INTDBL}) interval_regconv<intquad_fromreal>(kind, NUMQUADINT);
  for (t_eModeNum m : {NUMDBL, NUMRAT, NUMRATMP}) interval_regconv<intquad_todbl>(k, m);
  interval_regconv<intquad_toquad>(k, NUMQUAD);
  interval_regconv<intquad_tointdbl>(k, NUMDBLINT);
}
