/*
 * Copies, clears and tests coefficients by dispatching on their kind through coef_rec, and builds
 * the double kinds in reduced form, so a zero value always gets the zero kind. The runtime
 * receives copy and free from util_register, while the interval operations live in one static slot
 * that coef_register_intervalops fills and coef_intervalops reads.
 */
#include <cstdlib>
#include <cstring>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/hooks/hooks.h"
#include "coef/coef_startup.h"

// Bytes 24..27 survive every copy through the table.
coef copycoef(coef c) {
  coef r = coef_rec(c).copycoef(c);
  memcpy(r.data + 24, c.data + 24, 4);
  return r;
}

// The flag is reset after the release, so a second call reaches the zero kind's deleter, which
// does nothing.
coef* annulcoef(coef* c) {
  coef_rec(*c).deletecoef(c);
  c->flag = BH_ZERO;
  return c;
}

coef doublcoef(double x) {
  coef c = coef_zero();
  if (x == 0.0) return c;
  memcpy(c.data, &x, sizeof x);
  c.flag = BH_DBL;
  return c;
}

coef complcoef(complexe z) {
  if (z.im != 0.0) {  // a NaN imaginary part counts as non-zero
    coef c = coef_zero();
    memcpy(c.data, &z, sizeof z);
    c.flag = BH_ZDBL;
    return c;
  }
  return doublcoef(z.re);
}

coef doublcomplcoef(double re, double im) { return complcoef(complexe{re, im}); }

int iscoefentier(t_cctx* ctx, const coef* c) { return coef_rec(*c).iscoefentier(ctx, c); }
int64_t coef2entier(const coef* c) { return coef_rec(*c).coef2entier(c); }

namespace {
t_coef_intervalops s_intervalops{};
ZLK_HOOKSLOT("coef_register_intervalops", s_intervalops.readsrr);
}  // namespace
void coef_register_intervalops(const t_coef_intervalops& ops) { s_intervalops = ops; }
const t_coef_intervalops& coef_intervalops() {
  return zlk_hooked(s_intervalops, &t_coef_intervalops::readsrr, "coef_intervalops");
}

void util_register() {
  zlk_register_coef_copy(copycoef);
  zlk_register_coef_free([](coef* c) { annulcoef(c); });
}
