// Copy, release, normal-form constructors, integer tests, counts and memory
// statistics of coefficients of any kind.
#pragma once
#include "coef/coefkind.h"
#include "coef/coef_numtypes.h"
#include "coef/hcoef.h"

class t_cctx;

coef copycoef(coef c);
coef* annulcoef(coef* c);
// An operand as a value of its own: a kept one is copied, any other is handed
// over and left zero.
inline coef takecoef(coef* c, int keep) {
  if (keep) return copycoef(*c);
  coef r;
  move(r, *c);
  return r;
}
// An operand passed on as it is: one handed over (handed != 0) leaves c zero,
// so that whoever held it no longer does, whether the callee returns or
// unwinds (error 436) after it freed it.
inline coef handcoef(coef* c, int handed) {
  if (!handed) return *c;
  coef r;
  move(r, *c);
  return r;
}
// A value owned for a while: released when the owner goes, unless taken back.
// What an operation holds between the calls it hands values to goes with an
// unwinding (error 436), and nothing is released twice.
class t_coef_owned {
 public:
  explicit t_coef_owned(coef c) : m_c(c) {}
  ~t_coef_owned() { annulcoef(&m_c); }
  t_coef_owned(const t_coef_owned&) = delete;
  t_coef_owned& operator=(const t_coef_owned&) = delete;
  coef& get() { return m_c; }
  // the value handed on: the owner holds nothing any more
  coef take() { return handcoef(&m_c, 1); }
  void reset(coef c) {
    annulcoef(&m_c);
    m_c = c;
  }

 private:
  coef m_c;
};
// Releases an operand that is not kept.
inline void dropcoef(coef* c, int keep) {
  if (!keep) annulcoef(c);
}
// Releases the two operands of an operation that are not kept; an operand given
// as both is released once.
inline void dropcoefs(coef* a, int keep_a, coef* b, int keep_b) {
  dropcoef(a, keep_a);
  if (!keep_b && b != a) annulcoef(b);
}
// takecoef of an operation's first operand, its second one handed over too: a
// copy refused its memory (error 436) releases the second as the operation would.
inline coef takecoef_or_drop(coef* c, int keep, coef* other, int keep_other) {
  try {
    return takecoef(c, keep);
  } catch (...) {
    dropcoef(other, keep_other);
    throw;
  }
}
coef doublcoef(double x);
coef complcoef(complexe z);
coef doublcomplcoef(double re, double im);
int iscoefentier(t_cctx* ctx, const coef* c);
// The reading of a decimal as the interval between its two neighbouring
// doubles: the number layer, which owns interval arithmetic and its rounding,
// registers it at start-up.
struct t_coef_intervalops {
  int (*readsrr)(const char* text, double* lo, double* hi);
};
void coef_register_intervalops(const t_coef_intervalops& ops);
const t_coef_intervalops& coef_intervalops();
int64_t coef2entier(const coef* c);

uint32_t coeffs_count(const coef* c);
// The GMP fractions a Fourier block holds, zeros included (each has a limb
// of its own to free; a zero integer has none); 0 for any other coefficient.
uint64_t coeffs_gmpfractions(const coef* c);
uint32_t coeffs_count_Han(const Hterme* h);
uint32_t coeffs_countall_Han(const Hterme* h);
int32_t coeffs_count_BHan(const Hcoef* b);

void statcoef(const coef& c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
void stat_hcoef(const Hcoef* b, t_statcount* n1, t_statcount* n2, t_statcount* bytes);
// The statistics cell of a number held in a heap cell of its kind's width
// (g_BHSize): one number, the cell's bytes.
void statcoef_heapcell(coef const* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
// Number overloads: counters 2 and 3 are untouched.
void statcoef(double x, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
void statcoef(const complexe& x, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
void statcoef(const zquad& x, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
void statcoef(const t_dbiasinterval& x, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
void statcoef(const rationnel& x, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
void statcoef(const __mpz_struct* x, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
void statcoef(__mpz_struct (*const* x)[1], t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
void statcoef(const __mpq_struct (&x)[1], t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
void statcoef(const t_zintmp& x, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
void statcoef(const t_zratmp& x, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
void statcoef(const __mpfr_struct* x, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
void statcoef(const __mpc_struct (&x)[1], t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);

class t_id_elt;
// The script command "stat" on one reference: the statistics of the identifier it
// names, printed through the context's renderer on the kernel's standard output.
void zlk_stat_adr(t_cctx* ctx, t_id_elt* ref, int argc, const char** argv);
