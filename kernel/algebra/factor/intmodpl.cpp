// Centred arithmetic on integers modulo p^l.
#include "algebra/factor/intmodpl.h"
#include "numbers/mp/mp.h"

// modplmul and modplsub compute in full and then reduce in place through this, so their results
// are centred: modulo 7, 3 * 4 = 12 becomes -2.
void modplmodpl(__mpz_struct* x, const __mpz_struct* m) { intmp_modulo_coefnum(x, x, m); }
void modplmodpl(t_intmp2& x, const t_intmp2& m) { modplmodpl(x.get_ref(), m.get_value()); }

t_intmp2 modplmul(const t_intmp2& a, const t_intmp2& b, const t_intmp2& m) {
  t_intmp2 r = a * b;
  modplmodpl(r, m);
  return r;
}
t_intmp2 modplsub(const t_intmp2& a, const t_intmp2& b, const t_intmp2& m) {
  t_intmp2 r = a - b;
  modplmodpl(r, m);
  return r;
}
t_intmp2 sqr(const t_intmp2& a) { return a * a; }
// Built afresh on each call; l = 0 gives 1.
t_intmp2 compute_pl(uint16_t p, uint32_t l) {
  t_intmp2 r;
  mpz_ui_pow_ui(r.get_ref(), p, l);
  return r;
}
