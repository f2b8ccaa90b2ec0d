// The gcd step of fractions: the kernel's own exact gcd when both parts hold
// GMP integers, else the outside algebra session when one can be had. The
// reduction improves the normal form but is not part of it: when neither road
// works the pair stays as it is, and nothing is reported.
#include <atomic>
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numbers/intmpcoef.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"
#include "series/cdiv_simplify.h"
#include "series/fraction.h"
#include "series/polplein.h"
#include "series/serie.h"

namespace {
// The representation of dense univariate numeric polynomials as leaves.
constexpr int kModePolpv = 5;

// A fraction with denominator 1 that a reduction returns stands for its numerator.
void unwrap(coef* c) {
  if (c->flag != BH_DIVISOR) return;
  const divisor d = coef2div(*c);
  if (!coef_rec(cdiv_den(d)).cmp_egal_1(&cdiv_den(d))) return;
  *c = cdiv_numer(d, 0);
}

const t_fraction_outsidegcd* s_outside = nullptr;
// Only the holder of the flag starts or uses the session: a request that finds
// it taken (the read-back re-entering, or another thread) leaves its pair.
std::atomic<bool> s_busy{false};
int s_slot = -1;
bool s_startfailed = false;
}  // namespace

void zlk_fraction_setoutsidegcd(const t_fraction_outsidegcd* ops) { s_outside = ops; }

void coef_polgcd_resetsession() {
  s_slot = -1;
  s_startfailed = false;
}

int coef_polgcd_ringZ(t_cctx* ctx, coef* a, coef* b) {
  if (egal_t_coef_1(*a) || egal_t_coef_1(*b)) return 1;
  if (!zlk_coef_isringZ(a) || !zlk_coef_isringZ(b) || ctx->getModenum() == NUMRAT) return 0;
  t_serie s1(nullptr, *a, 1, 1), s2(nullptr, *b, 1, 1);
  const bool univariate = s1.getcountvar() == 1 && s1.getdescripteur()->cmpvar(*ctx, *s2.getdescripteur()) == 0;
  coef A = s1.movecoef(1), B = s2.movecoef(1);
  // the multivariate gcd of series belongs to the modular algebra, which this
  // kernel does not hold: that pair is not handled here
  if (!univariate) return 0;
  t_cctx priv;
  priv.pushandcopyLocalCctx(ctx);
  const bool changed = priv.getMode() != kModePolpv;
  priv.setMode(kModePolpv);
  // in that representation the pair is one of dense univariate numeric polynomials
  auto into = [&](t_cctx* c, coef v) {
    t_serie* s = new t_serie(nullptr, v, 1, 1);
    if (changed) s->ordonner(c);
    coef r = s->movecoef(1);
    s->Vdelete();
    return r;
  };
  // (through the dense recursive form: the dense numeric kinds hold the gcd)
  coef x = copycoef(A), y = copycoef(B);
  creutoplein(&x, 0);
  creutoplein(&y, 0);
  x = into(&priv, x);
  y = into(&priv, y);
  auto cell = coef_rec(x).divgcd[coef_col(y)];
  // a pair with no gcd of its own is not handled: the default would report
  int r = 0;
  if (cell != coefvtable_default_divgcd) r = cell(&priv, &x, &y) ? 1 : 0;
  priv.popLocalCctx();
  if (!r || zlk_errorflag()) {
    annulcoef(&x);
    annulcoef(&y);
    return 0;
  }
  annulcoef(a);
  annulcoef(b);
  *a = into(ctx, x);
  *b = into(ctx, y);
  return r;
}

int coef_polgcd_maple(t_cctx* ctx, coef* a, coef* b) {
  bool idle = false;
  if (!s_busy.compare_exchange_strong(idle, true)) return 1;
  struct t_release {
    ~t_release() { s_busy.store(false); }
  } release;
  if (!s_outside) return 1;
  if (s_slot < 0 || !s_outside->isrunning(s_slot)) {
    // a start that failed once is not tried again
    s_slot = s_startfailed ? -1 : s_outside->startlocal("maple", 1);
    if (s_slot < 0) {
      s_startfailed = true;
      return 1;
    }
  }
  t_serie* s1 = new t_serie("s1", copycoef(*a), 1, 1);
  t_serie* s2 = new t_serie("s2", copycoef(*b), 1, 1);
  bool ok = s_outside->putserie(s_slot, s1) && s_outside->putserie(s_slot, s2) &&
            s_outside->gcd(s_slot, "s1", "s2") && s_outside->getserie(ctx, s_slot, s1) &&
            s_outside->getserie(ctx, s_slot, s2) && !zlk_errorflag();
  coef n = ok ? s1->movecoef(1) : coef_zero(), d = ok ? s2->movecoef(1) : coef_zero();
  if (ok) {
    unwrap(&n);
    unwrap(&d);
    // the reply is accepted only as an equal fraction: a*d' = n'*b exactly
    const t_mulhow how{.truncate = false, .par = 0};
    coef l = zlk_mulcoef(ctx, *a, 1, d, 1, how), r = zlk_mulcoef(ctx, n, 1, *b, 1, how);
    ok = !cdiv_iszero(d) && !zlk_errorflag() && egal_t_coef(l, r);
    annulcoef(&l);
    annulcoef(&r);
  }
  if (ok) {
    annulcoef(a);
    annulcoef(b);
    *a = n;
    *b = d;
  } else {
    annulcoef(&n);
    annulcoef(&d);
  }
  s1->Vdelete();
  s2->Vdelete();
  return 1;
}

int coef_polgcd(t_cctx* ctx, coef* a, coef* b) {
  int r = coef_polgcd_ringZ(ctx, a, b);
  if (!r) r = coef_polgcd_maple(ctx, a, b);
  return r;
}
