// Conversions into MPFR and MPC that go through values at the context
// precision.
#include "numbers/mp/mp_convert.h"

void convert(__mpfr_struct* r, const rationnel& x) {
  mpfr_t d;
  mpfr_init2(d, zlk_numprec());
  mpfr_set_si(r, (long)x.num, MPFR_RNDN);
  mpfr_set_si(d, (long)x.den, MPFR_RNDN);
  mpfr_div(r, r, d, MPFR_RNDN);
  mpfr_clear(d);
}

namespace {
// The destination from two parts already held at the context precision.
void set_parts(__mpc_struct* r, mpfr_t re, mpfr_t im) {
  assign(r, re, im);
  mpfr_clear(re);
  mpfr_clear(im);
}
}  // namespace

void convert(__mpc_struct* r, const zquad& z) {
  mpfr_t re, im;
  mpfr_init2(re, zlk_numprec());
  mpfr_init2(im, zlk_numprec());
  mpfr_set_d(re, z.re, MPFR_RNDN);
  mpfr_set_d(im, z.im, MPFR_RNDN);
  set_parts(r, re, im);
}

void convert(__mpc_struct* r, const zrat& z) {
  mpfr_t re, im;
  mpfr_init2(re, zlk_numprec());
  mpfr_init2(im, zlk_numprec());
  convert(re, z.re);
  convert(im, z.im);
  set_parts(r, re, im);
}
