#include "coef/coefvalue.h"
#include <cstdlib>
#include "runtime/zlk_error.h"

static void* cell(size_t n) {
  void* p = malloc(n);
  if (!p) zlk_fatalerror(436, (long long)n, "fballoc_alloc");
  return p;
}
static const __mpz_struct* mpzof(const coef& c) { return *coef_ptr<__mpz_struct (*)[1]>(c); }
static const __mpq_struct* mpqof(const coef& c) { return *coef_ptr<__mpq_struct (*)[1]>(c); }
static const t_zintmp* zintof(const coef& c) { return coef_ptr<t_zintmp*>(c); }

void coef2data(t_zintmp& out, const coef& c) {
  switch (c.flag) {
    case BH_ZERO: mpz_set_ui(out.re, 0), mpz_set_ui(out.im, 0); break;
    case BH_INTMP: mpz_set(out.re, mpzof(c)), mpz_set_ui(out.im, 0); break;
    case BH_ZINTMP: mpz_set(out.re, zintof(c)->re), mpz_set(out.im, zintof(c)->im); break;
    default: zlk_iceerror(1007, "coef2data<t_zintmp>", (int)c.flag);
  }
}
void coef2data(__mpz_struct (&out)[1], const coef& c) {
  switch (c.flag) {
    case BH_ZERO: mpz_set_ui(out, 0); break;
    case BH_INTMP: mpz_set(out, mpzof(c)); break;
    default: zlk_iceerror(1007, "coef2data<t_intmp>", (int)c.flag);
  }
}
void coef2data(__mpq_struct (&out)[1], const coef& c) {
  switch (c.flag) {
    case BH_ZERO: mpq_set_ui(out, 0, 1); break;
    case BH_INTMP: mpq_set_z(out, mpzof(c)); break;
    case BH_RATMP: mpq_set(out, mpqof(c)); break;
    default: zlk_iceerror(1007, "coef2data<t_ratmp>", (int)c.flag);
  }
}

coef copy2coef(const __mpz_struct* x) {
  coef c = coef_zero();
  if (mpz_sgn(x) == 0) return c;
  auto* z = static_cast<__mpz_struct(*)[1]>(cell(sizeof(__mpz_struct[1])));
  mpz_init_set(*z, x);
  coef_ptr<__mpz_struct(*)[1]>(c) = z;
  c.flag = BH_INTMP;
  return c;
}
coef copy2coef(const __mpq_struct (&x)[1]) {
  if (mpz_cmp_ui(mpq_denref(x), 1) == 0) return copy2coef(mpq_numref(x));
  coef c = coef_zero();
  auto* q = static_cast<__mpq_struct(*)[1]>(cell(sizeof(__mpq_struct[1])));
  mpq_init(*q);
  mpq_set(*q, x);
  coef_ptr<__mpq_struct(*)[1]>(c) = q;
  c.flag = BH_RATMP;
  return c;
}
