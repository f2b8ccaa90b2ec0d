// The gcd step of fractions: the kernel's own exact gcd when both parts hold
// GMP integers, else the outside algebra session when one can be had. The
// reduction improves the normal form but is not part of it: when neither road
// works the pair stays as it is, and nothing is reported.
#include <algorithm>
#include <atomic>
#include <deque>
#include <string>
#include <vector>
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numbers/mp/mp.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/fractions/cdiv_simplify.h"
#include "series/fractions/fraction.h"
#include "series/values/idcoef.h"
#include "series/values/idobject.h"
#include "series/recpoly/polplein.h"
#include "series/values/serie.h"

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

// The variables of both parts renamed to fresh plain variables of a private
// context, and back: the gcd sees plain variables whatever the script's are
// (angular, dependent or linked ones), and an outside session sees only
// names of the kernel's choosing, which are the only names its reply may hold.
class t_freshvars {
 public:
  t_freshvars(t_cctx* ctx, const coef& a, const coef& b) {
    m_priv.pushandcopyLocalCctx(ctx);
    try {
      for (const coef* c : {&a, &b}) {
        t_serieview s(*c);
        for (const list_variable* l = s->getdescripteur()->getlistvar_const(); l; l = l->next) {
          t_variable* v = l->variable;
          if (var_in_liste(v, m_to)) continue;
          // a variable keeps the text of its name, not a copy
          m_names.push_back("polgcd" + std::to_string(m_fresh.size() + 1));
          m_fresh.push_back(nullptr);
          t_variable* f = m_fresh.back() = new t_variable(m_names.back().c_str());
          m_to = cree_couple_adr(v, nullptr, f, nullptr, m_to);
          m_back = cree_couple_adr(f, nullptr, v, nullptr, m_back);
        }
      }
    } catch (...) {
      release();  // memory refused (error 436): the variables made so far go
      throw;
    }
  }
  ~t_freshvars() { release(); }
  t_freshvars(const t_freshvars&) = delete;
  t_freshvars& operator=(const t_freshvars&) = delete;

  t_cctx* ctx() { return &m_priv; }
  const std::vector<t_variable*>& fresh() const { return m_fresh; }
  // c (taken) as a series written in the fresh variables, under the name given
  // (which is not copied).
  t_serie* tofresh(const char* name, coef c) {
    t_coef_owned held(c);
    t_serie* s = rename(new t_serie(nullptr, held.take(), 1, 1), m_to);
    s->setName(name);
    return s;
  }
  // c (taken), written in the fresh variables, back in the script's variables.
  coef back(coef c) {
    t_coef_owned held(c);
    t_serie* s = rename(new t_serie(nullptr, held.take(), 1, 1), m_back);
    coef r = s->movecoef(1);
    s->Vdelete();
    return r;
  }

 private:
  void release() {
    efface_liste_t_couple(m_to);
    efface_liste_t_couple(m_back);
    // the last made goes first: no other variable of the context moves
    for (auto f = m_fresh.rbegin(); f != m_fresh.rend(); ++f) delete *f;
    m_priv.popLocalCctx();
  }
  t_serie* rename(t_serie* s, const couple* pairs) {
    return m_fresh.empty() ? s : static_cast<t_serie*>(s->Vsubstvar(&m_priv, pairs, 1));
  }

  t_cctx m_priv;
  std::deque<std::string> m_names;
  std::vector<t_variable*> m_fresh;
  couple* m_to = nullptr;
  couple* m_back = nullptr;
};

// The largest power, in absolute value, of one variable in either series.
int degreebound(t_cctx* ctx, const std::vector<t_variable*>& vars, const t_serie* s1, const t_serie* s2) {
  int bound = 1;
  for (const t_variable* v : vars)
    for (const t_serie* s : {s1, s2}) bound = std::max({bound, s->puismax(ctx, v), -s->puismin(ctx, v)});
  return bound;
}

// A number or a recursive polynomial with no negative power.
bool polynomial(t_cctx* ctx, const coef& c) {
  if (coef_idflag(c) == IDF_CONSTANTE) return true;
  if (c.flag != BH_POLY && c.flag != BH_POLP) return false;
  t_serieview s(c);
  bool negative = false;
  for (const list_variable* l = s->getdescripteur()->getlistvar_const(); l && !negative; l = l->next)
    negative = s->puismin(ctx, l->variable) < 0;
  return !negative;
}

// Two parts in one variable, through the dense univariate numeric form.
int univariate_gcd(t_cctx* ctx, coef* a, coef* b) {
  t_cctx priv;
  priv.pushandcopyLocalCctx(ctx);
  const bool changed = priv.getMode() != kModePolpv;
  priv.setMode(kModePolpv);
  // in that representation the pair is one of dense univariate numeric polynomials
  auto into = [&](t_cctx* c, coef v) {
    t_coef_owned held(v);
    // the series goes with its value when memory is refused (error 436)
    t_detidcommon s(new t_serie(nullptr, held.take(), 1, 1), true);
    if (changed) static_cast<t_serie*>(s.getIdc())->ordonner(c);
    return static_cast<t_serie*>(s.getIdc())->movecoef(1);
  };
  // (through the dense recursive form: the dense numeric kinds hold the gcd);
  // the copies go when memory is refused (error 436)
  t_coef_owned x(copycoef(*a));
  t_coef_owned y(copycoef(*b));
  creutoplein(&x.get(), 0);
  creutoplein(&y.get(), 0);
  x.reset(into(&priv, x.take()));
  y.reset(into(&priv, y.take()));
  auto cell = coef_rec(x.get()).divgcd[coef_col(y.get())];
  // a pair with no gcd of its own is not handled: the default would report
  int r = 0;
  if (cell != coefvtable_default_divgcd) r = cell(&priv, &x.get(), &y.get()) ? 1 : 0;
  priv.popLocalCctx();
  if (!r || zlk_errorflag()) return 0;
  t_coef_owned n(into(ctx, x.take()));
  coef d = into(ctx, y.take());
  annulcoef(a);
  annulcoef(b);
  *a = n.take();
  *b = d;
  return r;
}

// Parts in several variables: the gcd of series of the identifier table on
// the fresh variables, and both parts divided by it exactly.
int multivariate_gcd(t_cctx* ctx, coef* a, coef* b) {
  // the gcd is one of polynomials: negative powers and the block kinds are
  // not its case
  if (!polynomial(ctx, *a) || !polynomial(ctx, *b)) return 0;
  // both parts stay whole until the reduced pair is made
  t_coef_owned n(coef_zero()), d(coef_zero());
  {
    t_freshvars fresh(ctx, *a, *b);
    t_cctx* priv = fresh.ctx();
    zlk::t_idobjectrw A(priv, fresh.tofresh(nullptr, copycoef(*a))), B(priv, fresh.tofresh(nullptr, copycoef(*b)));
    zlk::t_idobjectrw g = zlk::gcd(A, B);
    if (!g.getid() || zlk_errorflag()) return 0;
    if (!egal_t_coef_1(static_cast<const t_idcoef*>(g.getid())->getcoef())) {
      A.div_exact_eq(g);
      B.div_exact_eq(g);
      if (zlk_errorflag()) return 0;
    }
    n.reset(fresh.back(A.movecoef()));
    d.reset(fresh.back(B.movecoef()));
  }
  annulcoef(a);
  annulcoef(b);
  unwrap(&n.get());
  unwrap(&d.get());
  *a = n.take();
  *b = d.take();
  return 1;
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
  bool univariate;
  {
    t_serieview s1(*a), s2(*b);
    univariate = s1->getcountvar() == 1 && s1->getdescripteur()->cmpvar(*ctx, *s2->getdescripteur()) == 0;
  }
  return univariate ? univariate_gcd(ctx, a, b) : multivariate_gcd(ctx, a, b);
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
  bool ok;
  coef n = coef_zero(), d = coef_zero();
  {
    t_freshvars fresh(ctx, *a, *b);
    t_cctx* priv = fresh.ctx();
    t_serie* s1 = fresh.tofresh("s1", copycoef(*a));
    t_serie* s2 = fresh.tofresh("s2", copycoef(*b));
    const std::vector<t_variable*>& vars = fresh.fresh();
    const int bound = degreebound(priv, vars, s1, s2);
    // the reply is read only as a polynomial in the fresh variables
    ok = s_outside->putserie(s_slot, s1) && s_outside->putserie(s_slot, s2) && s_outside->gcd(s_slot, "s1", "s2") &&
         s_outside->getpolynomial(priv, s_slot, s1, vars.data(), int(vars.size()), bound) &&
         s_outside->getpolynomial(priv, s_slot, s2, vars.data(), int(vars.size()), bound) && !zlk_errorflag();
    if (ok) {
      n = fresh.back(s1->movecoef(1));
      d = fresh.back(s2->movecoef(1));
    }
    s1->Vdelete();
    s2->Vdelete();
  }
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
  return 1;
}

int coef_polgcd(t_cctx* ctx, coef* a, coef* b) {
  int r = coef_polgcd_ringZ(ctx, a, b);
  if (!r) r = coef_polgcd_maple(ctx, a, b);
  return r;
}
