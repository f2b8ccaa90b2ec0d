// Memory statistics of coefficients. Counters are 64-bit: large series pass 2 GiB.
#include <mpfr.h>
#include "coef/coef_reptypes.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/errors/errors.h"

// The kind's own entry does the counting. The counters are added to and never reset, so the caller
// sets them to zero before the first coefficient.
void statcoef(const coef& c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  coef_rec(c).foreach_cmtabanstat(&c, n1, n2, n3, bytes);
}

void statcoef_heapcell(coef const* c, t_statcount* n1, t_statcount*, t_statcount*, t_statcount* bytes) {
  *bytes += (t_statcount)g_BHSize[c->flag];
  *n1 += 1;
}

// The 32 bytes are the block record itself. With 100 elements of 8 bytes and a short index the
// total is 32 + 800 + 2 * 101 = 1034, since an index has one entry more than there are elements.
void stat_hcoef(const Hcoef* b, t_statcount* n1, t_statcount* n2, t_statcount* bytes) {
  *bytes += 32 + (t_statcount)g_BHSize[b->kind] * b->count;
  switch (b->compact) {
    case eBHTypeCompact_NO: break;
    case eBHTypeCompact_SHORTINDICE: *bytes += 2 * ((t_statcount)b->count + 1); break;
    case eBHTypeCompact_INDICE: *bytes += 4 * ((t_statcount)b->count + 1); break;
    default: zlk_iceerror(1023, "stat_hcoef");
  }
  int32_t d = coeffs_count_BHan(b);
  // A block whose count comes out as 0 still adds its bytes but is left out of n2.
  if (d != 0) *n2 += 1;
  *n1 += d;
}

static const t_statcount LIMBBYTES = sizeof(mp_limb_t);
// Limbs in use, not limbs allocated, so the integer zero takes 0 bytes here.
static t_statcount sizemem(const __mpz_struct* x) { return LIMBBYTES * (t_statcount)mpz_size(x); }

void statcoef(double x, t_statcount* n1, t_statcount*, t_statcount*, t_statcount*) {
  // A NaN counts as a term; zero of either sign does not.
  if (x != 0.0 || x != x) *n1 += 1;
}
// Testing for "not both zero" rather than "one differs" keeps the rule in one form: a NaN in
// either part makes the comparison fail and the number is counted.
void statcoef(const complexe& x, t_statcount* n1, t_statcount*, t_statcount*, t_statcount*) {
  if (!(x.re == 0.0 && x.im == 0.0)) *n1 += 1;
}
void statcoef(const zquad& x, t_statcount* n1, t_statcount*, t_statcount*, t_statcount*) {
  if (!(x.re == 0.0 && x.im == 0.0)) *n1 += 1;
}
// Only the interval [0, 0] is left out; one such as [-1, 1], which merely contains zero, is a
// term.
void statcoef(const t_dbiasinterval& x, t_statcount* n1, t_statcount*, t_statcount*, t_statcount*) {
  if (!(x.inf == 0.0 && x.sup == 0.0)) *n1 += 1;
}
void statcoef(const rationnel& x, t_statcount* n1, t_statcount*, t_statcount*, t_statcount*) {
  if (x.num != 0) *n1 += 1;
}
void statcoef(const __mpz_struct* x, t_statcount* n1, t_statcount*, t_statcount*, t_statcount* bytes) {
  if (mpz_sgn(x) != 0) *n1 += 1;
  *bytes += sizemem(x);
}
// A number reached through a pointer adds a fixed 16 bytes before the limbs that the mpz overload
// counts.
void statcoef(__mpz_struct (*const* x)[1], t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  *bytes += 16;
  statcoef(**x, n1, n2, n3, bytes);
}
// A canonical zero is 0/1, so it adds no term but still one limb for its denominator.
void statcoef(const __mpq_struct (&x)[1], t_statcount* n1, t_statcount*, t_statcount*, t_statcount* bytes) {
  if (mpq_sgn(x) != 0) *n1 += 1;
  *bytes += sizemem(mpq_numref(x)) + sizemem(mpq_denref(x));
}
void statcoef(const t_zintmp& x, t_statcount* n1, t_statcount*, t_statcount*, t_statcount* bytes) {
  if (mpz_sgn(x.re) != 0 || mpz_sgn(x.im) != 0) *n1 += 1;
  *bytes += sizemem(x.re) + sizemem(x.im);
}
void statcoef(const t_zratmp& x, t_statcount* n1, t_statcount*, t_statcount*, t_statcount* bytes) {
  if (mpq_sgn(x.re) != 0 || mpq_sgn(x.im) != 0) *n1 += 1;
  *bytes += sizemem(mpq_numref(x.re)) + sizemem(mpq_denref(x.re)) + sizemem(mpq_numref(x.im)) +
            sizemem(mpq_denref(x.im));
}
// The size follows from the precision, not the value, so a zero takes as much as any other number.
// With 64-bit limbs, 100 bits round up to 2 limbs, 16 bytes.
static t_statcount mpfr_size(const __mpfr_struct* x) {
  return LIMBBYTES * (t_statcount)((mpfr_get_prec(x) + mp_bits_per_limb - 1) / mp_bits_per_limb);
}
void statcoef(const __mpfr_struct* x, t_statcount* n1, t_statcount*, t_statcount*, t_statcount* bytes) {
  if (!mpfr_zero_p(x)) *n1 += 1;
  *bytes += mpfr_size(x);
}
void statcoef(const __mpc_struct (&x)[1], t_statcount* n1, t_statcount*, t_statcount*, t_statcount* bytes) {
  if (!(mpfr_zero_p(mpc_realref(x)) && mpfr_zero_p(mpc_imagref(x)))) *n1 += 1;
  *bytes += mpfr_size(mpc_realref(x)) + mpfr_size(mpc_imagref(x));
}
