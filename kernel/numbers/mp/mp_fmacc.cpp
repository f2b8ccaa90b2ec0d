// The multiply-accumulate members that need a temporary product.
#include "numbers/mp/mp_fmacc.h"
#include "numbers/mp/mp_tmp.h"

// Adds a product to a destination, or subtracts it, by forming the product in a temporary and then
// combining that with the old value. Rational temporaries are t_qtmp and t_zqtmp objects with no
// clear call here, while the other temporaries are cleared by hand at the end. Some mixed-type
// forms only swap or widen their operands and pass them to another fminc. The factorial instead
// overwrites its destination and multiplies it up step by step.
void fmsub(__mpc_struct* d, const __mpc_struct* a, const __mpc_struct* b) {
  mpc_t t;
  mpc_init2(t, zlk_numprec());
  mpc_mul(t, a, b, MPC_RNDNN);
  mpc_sub(d, d, t, MPC_RNDNN);
  mpc_clear(t);
}

void fminc(__mpq_struct* d, const __mpq_struct* a, const __mpq_struct* b) {
  t_qtmp t;
  mpq_mul(t.q, a, b);
  mpq_add(d, d, t.q);
}
void fmsub(__mpq_struct* d, const __mpq_struct* a, const __mpq_struct* b) {
  t_qtmp t;
  mpq_mul(t.q, a, b);
  mpq_sub(d, d, t.q);
}
void fminc(__mpq_struct* d, const __mpz_struct* a, const __mpq_struct* b) {
  t_qtmp t;
  mul(t.q, a, b);
  mpq_add(d, d, t.q);
}
void fminc(__mpq_struct* d, const __mpq_struct* a, const __mpz_struct* b) { fminc(d, b, a); }
void fminc(__mpq_struct* d, const __mpz_struct* a, const __mpz_struct* b) {
  mpz_t t;
  mpz_init(t);
  mpz_mul(t, a, b);
  add(d, d, t);
  mpz_clear(t);
}

// The parts accumulated exactly through two temporary rationals.
void fminc(t_zratmp& d, const t_zratmp& a, const t_zratmp& b) {
  // For (1+2i)(3+4i) the first half adds 3 - 8 = -5 to d.re and the second adds 4 + 6 = 10 to
  // d.im. d.re is written before the second half reads a.re and b.re, so d must be neither a nor
  // b.
  t_qtmp t1, t2;
  mpq_mul(t1.q, a.re, b.re);
  mpq_mul(t2.q, a.im, b.im);
  mpq_sub(t2.q, t1.q, t2.q);
  mpq_add(d.re, d.re, t2.q);
  mpq_mul(t1.q, a.re, b.im);
  mpq_mul(t2.q, b.re, a.im);
  mpq_add(t2.q, t2.q, t1.q);
  mpq_add(d.im, d.im, t2.q);
}
void fmsub(t_zratmp& d, const t_zratmp& a, const t_zratmp& b) {
  t_qtmp t1, t2;
  mpq_mul(t1.q, a.re, b.re);
  mpq_mul(t2.q, a.im, b.im);
  mpq_sub(t2.q, t1.q, t2.q);
  mpq_sub(d.re, d.re, t2.q);
  mpq_mul(t1.q, a.re, b.im);
  mpq_mul(t2.q, b.re, a.im);
  mpq_add(t2.q, t2.q, t1.q);
  mpq_sub(d.im, d.im, t2.q);
}
void fminc(t_zratmp& d, const __mpq_struct* a, const t_zratmp& b) {
  t_zqtmp t;
  mul(t.z, a, b);
  add(d, d, t.z);
}
void fminc(t_zratmp& d, const __mpz_struct* a, const t_zratmp& b) {
  t_zqtmp t;
  mul(t.z, a, b);
  add(d, d, t.z);
}
void fminc(t_zratmp& d, const t_zintmp& a, const t_zratmp& b) {
  t_zqtmp t;
  mul(t.z, b, a);
  add(d, d, t.z);
}
void fminc(t_zratmp& d, const t_zintmp& a, const t_zintmp& b) {
  t_zintmp t;
  allocate(t);
  mul(t, a, b);
  add(d, d, t);
  clear(t);
}

void fminc(t_zratmp& d, const t_zintmp& a, const __mpq_struct* b) {
  t_zqtmp t;
  mul(t.z, a, b);
  add(d, d, t.z);
}
void fminc(t_zratmp& d, const __mpz_struct* a, const __mpz_struct* b) {
  // A zero factor leaves d unchanged, so the temporary and the addition are skipped.
  if (!mpz_sgn(a) || !mpz_sgn(b)) return;
  mpz_t t;
  mpz_init(t);
  mpz_mul(t, a, b);
  add(d.re, d.re, t);
  mpz_clear(t);
}
// The temporary holds a as a complex rational and lives until the end of the full expression, so
// its z stays valid during the call.
void fminc(t_zratmp& d, const __mpz_struct* a, const __mpq_struct* b) { fminc(d, b, t_zqtmp(a).z); }
void fminc(t_zratmp& d, const t_zintmp& a, const __mpz_struct* b) { fminc(d, b, t_zqtmp(a).z); }

void facll(__mpfr_struct* d, long long n) {
  // Starting from 1 makes this the result for n below 2, negative n included, since the loop then
  // does not run.
  mpfr_set_ui(d, 1, MPFR_RNDN);
  mpfr_t f;
  mpfr_init2(f, zlk_numprec());
  for (long long i = 2; i <= n; ++i) {
    // Each factor is rounded to the context precision before it is multiplied in; for n = 5, d
    // runs through 2, 6, 24 and 120.
    assign(f, i);
    mul(d, d, f);
  }
  mpfr_clear(f);
}
