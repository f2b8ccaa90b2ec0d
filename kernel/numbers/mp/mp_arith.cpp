// The multiprecision arithmetic members that need temporaries: mixed rational
// operands, Gaussian and complex rational products and quotients.
#include "numbers/mp/mp_arith.h"
#include "numbers/mp/mp_tmp.h"

// The unnamed t_qtmp lives until the end of the full expression, so .q stays valid for the whole
// GMP call and is released right after it.
void add(__mpq_struct* r, const __mpq_struct* a, const __mpz_struct* b) { mpq_add(r, a, t_qtmp(b).q); }
void add(__mpq_struct* r, const __mpz_struct* a, const __mpq_struct* b) { mpq_add(r, t_qtmp(a).q, b); }
void sub(__mpq_struct* r, const __mpq_struct* a, const __mpz_struct* b) { mpq_sub(r, a, t_qtmp(b).q); }
void sub(__mpq_struct* r, const __mpz_struct* a, const __mpq_struct* b) { mpq_sub(r, t_qtmp(a).q, b); }
void mul(__mpq_struct* r, const __mpq_struct* a, const __mpz_struct* b) { mpq_mul(r, a, t_qtmp(b).q); }
void mul(__mpq_struct* r, const __mpz_struct* a, const __mpq_struct* b) { mpq_mul(r, t_qtmp(a).q, b); }
void mul(__mpq_struct* r, const __mpq_struct* a, int k) { mpq_mul(r, a, t_qtmp(k).q); }
void div(__mpq_struct* r, const __mpq_struct* a, const __mpz_struct* b) { mpq_div(r, a, t_qtmp(b).q); }
void div(__mpq_struct* r, const __mpz_struct* a, const __mpq_struct* b) { mpq_div(r, t_qtmp(a).q, b); }
void div(__mpq_struct* r, const __mpq_struct* a, int k) { mpq_div(r, a, t_qtmp(k).q); }
void div(__mpq_struct* r, int k, const __mpq_struct* b) { mpq_div(r, t_qtmp(k).q, b); }
// Both operands become rationals, so the quotient is in lowest terms with a positive denominator:
// 6 / -4 gives -3/2.
void div(__mpq_struct* r, const __mpz_struct* a, int k) { mpq_div(r, t_qtmp(a).q, t_qtmp(k).q); }

// Divides by |k|, then restores the sign; rounding to nearest is symmetric, so this equals a
// direct division by k. Widening to long before the minus sign lets k = -2^31 become 2^31 where
// long has 64 bits.
void div(__mpc_struct* r, const __mpc_struct* a, int k) {
  mpc_div_ui(r, a, (unsigned long)(k < 0 ? -(long)k : (long)k), MPC_RNDNN);
  if (k < 0) mpc_neg(r, r, MPC_RNDNN);
}
// One rounding, of the quotient (the source is not first rounded to r's
// precision); the imaginary part +0.
void div(__mpc_struct* r, const __mpfr_struct* a, int k) {
  // The quotient is stored before the imaginary part is reset, so a may even be one of the two
  // parts of r.
  mpfr_div_si(mpc_realref(r), a, k, MPFR_RNDN);
  mpfr_set_zero(mpc_imagref(r), 1);
}
void div(__mpc_struct* r, int k, const __mpc_struct* b) {
  mpfr_t t;
  mpfr_init2(t, zlk_numprec());
  mpfr_set_si(t, k, MPFR_RNDN);
  mpc_fr_div(r, t, b, MPC_RNDNN);
  mpfr_clear(t);
}

// t1 = a.re b.re - a.im b.im, t2 = a.re b.im + b.re a.im, each product skipped
// when a factor is zero; both are swapped in at the end.
// (the temporaries go when memory is refused, error 436)
void mul(t_zintmp& r, const t_zintmp& a, const t_zintmp& b) {
  // r is untouched until the swaps, so it may be a or b. For (1+2i)(3+4i), t1 goes from 3 to 3 - 8
  // = -5 and t2 from 4 to 4 + 6 = 10.
  t_ztmp t1, t2;
  mpz_mul(t1.v, a.re, b.re);
  if (mpz_sgn(a.im) && mpz_sgn(b.im)) mpz_submul(t1.v, a.im, b.im);
  mpz_mul(t2.v, a.re, b.im);
  if (mpz_sgn(b.re) && mpz_sgn(a.im)) mpz_addmul(t2.v, b.re, a.im);
  mpz_swap(r.re, t1.v);
  mpz_swap(r.im, t2.v);
}

// With a = -5+10i and b = 3+4i: c = 3-4i, n = 25, a times c = 25+50i, and dividing both parts by
// 25 gives 1+2i.
void divexact(t_zintmp& r, const t_zintmp& a, const t_zintmp& b) {
  t_zintmp c, n;
  allocate(c);
  allocate(n);
  try {
    conj(c, b);
    mul(n, b, c);
    mul(r, a, c);
    // n.im is zero, so n.re is the whole norm. mpz_divexact gives a meaningful value only when
    // nothing remains, hence the condition that b divides a.
    mpz_divexact(r.re, r.re, n.re);
    mpz_divexact(r.im, r.im, n.re);
  } catch (...) {
    clear(c);
    clear(n);
    throw;
  }
  clear(c);
  clear(n);
}

void add(t_zratmp& r, const t_zratmp& a, const __mpz_struct* z) {
  assign(r, a);
  mpq_add(r.re, r.re, t_qtmp(z).q);
}
void add(t_zratmp& r, const __mpz_struct* z, const t_zratmp& a) { add(r, a, z); }
void add(t_zratmp& r, const t_zratmp& a, const t_zintmp& u) {
  t_qtmp re(u.re), im(u.im);
  assign(r, a);
  mpq_add(r.re, r.re, re.q);
  mpq_add(r.im, r.im, im.q);
}
void add(t_zratmp& r, const t_zintmp& u, const t_zratmp& a) { add(r, t_zqtmp(u).z, a); }

void mul(t_zratmp& r, const t_zratmp& a, const t_zratmp& b) {
  t_qtmp t0, t1, t2;
  mpq_mul(t0.q, a.re, b.re);
  mpq_mul(t1.q, a.im, b.im);
  mpq_sub(t2.q, t0.q, t1.q);
  mpq_mul(t0.q, a.re, b.im);
  mpq_mul(t1.q, b.re, a.im);
  // r.im is written only now, after the last read of a and b, so r may be either operand. Example:
  // (1/2 + i)(2 + i/3) has real part 1 - 1/3 = 2/3 and imaginary part 1/6 + 2 = 13/6.
  mpq_add(r.im, t0.q, t1.q);
  mpq_swap(r.re, t2.q);
}
void mul(t_zratmp& r, const t_zratmp& a, const __mpz_struct* z) { mul(r, t_zqtmp(z).z, a); }
void mul(t_zratmp& r, const __mpz_struct* z, const t_zratmp& a) { mul(r, t_zqtmp(z).z, a); }
void mul(t_zratmp& r, const t_zratmp& a, const t_zintmp& u) { mul(r, a, t_zqtmp(u).z); }
void mul(t_zratmp& r, const t_zintmp& u, const t_zratmp& a) { mul(r, t_zqtmp(u).z, a); }
void mul(t_zratmp& r, const t_zratmp& a, int k) {
  t_qtmp q(k);
  mpq_mul(r.re, a.re, q.q);
  mpq_mul(r.im, a.im, q.q);
}

void norm2(__mpq_struct* r, const t_zratmp& a) {
  t_qtmp t;
  // The imaginary square is taken before r is written, so r may be either part of a.
  mpq_mul(t.q, a.im, a.im);
  mpq_mul(r, a.re, a.re);
  mpq_add(r, r, t.q);
}

// Builds the inverse of b in c, then multiplies by a; r is written only by that last product and
// may be a or b. For b = 1+i, n = 2 and c = 1/2 - i/2. A zero b makes n zero, which GMP refuses as
// a divisor.
void div(t_zratmp& r, const t_zratmp& a, const t_zratmp& b) {
  t_zqtmp c;
  t_qtmp n;
  norm2(n.q, b);
  conj(c.z, b);
  mpq_div(c.z.re, c.z.re, n.q);
  mpq_div(c.z.im, c.z.im, n.q);
  mul(r, a, c.z);
}
void div(t_zratmp& r, const t_zratmp& a, const t_zintmp& u) { div(r, a, t_zqtmp(u).z); }
void div(t_zratmp& r, const __mpq_struct* q, const t_zratmp& b) { div(r, t_zqtmp(q).z, b); }
void div(t_zratmp& r, const t_zratmp& a, int k) {
  t_qtmp q(k);
  mpq_div(r.re, a.re, q.q);
  mpq_div(r.im, a.im, q.q);
}

void add(t_zratmp& r, const __mpq_struct* q, const t_zintmp& u) { add(r, t_zqtmp(u).z, q); }
void add(t_zratmp& r, const t_zintmp& u, const __mpq_struct* q) { add(r, t_zqtmp(u).z, q); }
void sub(t_zratmp& r, const t_zratmp& a, const __mpz_struct* z) { sub(r, a, t_qtmp(z).q); }
// Goes to the rational-minus-complex form, which also negates the imaginary part of a.
void sub(t_zratmp& r, const __mpz_struct* z, const t_zratmp& a) { sub(r, t_qtmp(z).q, a); }
void sub(t_zratmp& r, const t_zratmp& a, const t_zintmp& u) { sub(r, a, t_zqtmp(u).z); }
void sub(t_zratmp& r, const t_zintmp& u, const t_zratmp& a) { sub(r, t_zqtmp(u).z, a); }
void sub(t_zratmp& r, const __mpq_struct* q, const t_zintmp& u) { sub(r, q, t_zqtmp(u).z); }
void sub(t_zratmp& r, const t_zintmp& u, const __mpq_struct* q) { sub(r, t_zqtmp(u).z, q); }
void mul(t_zratmp& r, const __mpq_struct* q, const t_zintmp& u) { mul(r, t_zqtmp(u).z, q); }
void mul(t_zratmp& r, const t_zintmp& u, const __mpq_struct* q) { mul(r, t_zqtmp(u).z, q); }
void div(t_zratmp& r, const t_zratmp& a, const __mpz_struct* z) { div(r, a, t_qtmp(z).q); }
void div(t_zratmp& r, const __mpz_struct* z, const t_zratmp& b) { div(r, t_zqtmp(z).z, b); }
void div(t_zratmp& r, const t_zintmp& u, const t_zratmp& b) { div(r, t_zqtmp(u).z, b); }
void div(t_zratmp& r, const __mpq_struct* q, const t_zintmp& u) { div(r, t_zqtmp(q).z, t_zqtmp(u).z); }
void div(t_zratmp& r, const t_zintmp& u, const __mpq_struct* q) { div(r, t_zqtmp(u).z, q); }
// k becomes a rational, then a complex rational with imaginary part zero; both temporaries outlive
// the call to div.
void div(t_zratmp& r, int k, const t_zratmp& b) { div(r, t_zqtmp(t_qtmp(k).q).z, b); }
void div(t_zratmp& r, const t_zintmp& u, int k) { div(r, t_zqtmp(u).z, k); }
