// The normal form of rational fractions: the gcd step while no rule is
// declared; once one is, every rule v^k -> c applied once, in declaration
// order, to both parts, and the integer content divided out in the exact
// rational modes.
#include "series/fractions/cdiv_simplify.h"
#include <cstdlib>
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/division.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/fractions/fraction.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/values/serie.h"
#include "series/fractions/fractions.h"

namespace {
struct t_cdiv_simpsubtspow {
  t_variable* var;  // not owned
  int32_t power;
  coef value;  // owned
};
struct t_rulenode {
  t_cdiv_simpsubtspow rule;
  t_rulenode* next;
};
t_rulenode* s_rules = nullptr;
int s_enabled = 0;

void freenode(t_rulenode* n) {
  annulcoef(&n->rule.value);
  free(n);
}

// One application: every v^e becomes value^(e div k) v^(e mod k).
coef applyrule(t_cctx* ctx, coef c, const t_cdiv_simpsubtspow& r) {
  if (cdiv_iszero(c) || coef_idflag(c) == IDF_CONSTANTE) return c;
  // the series and the result go when memory is refused (error 436)
  t_coef_owned held(c);
  t_detidcommon a(new t_serie(nullptr, held.take(), 1, 1), true);
  t_serie* s = static_cast<t_serie*>(a.getIdc());
  if (!s->dependon(r.var)) return s->movecoef(1);
  t_coef_owned v(copycoef(r.value));
  t_detidcommon value(new t_serie(nullptr, v.take(), 1, 1), true);
  t_detidcommon res(s->Vsubstpow(ctx, r.var, r.power, static_cast<t_serie*>(value.getIdc()), 0), true);
  return res.getIdc() ? static_cast<t_idcoef*>(res.getIdc())->movecoef() : coef_zero();
}

bool bothnumbers(const coef& a, const coef& b) {
  return coef_idflag(a) == IDF_CONSTANTE && coef_idflag(b) == IDF_CONSTANTE;
}

int64_t llgcd(int64_t a, int64_t b) {
  while (b > 0) {
    const int64_t t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// NUMRAT: p the content of the real numerators, q of the imaginary ones, m
// the product of the denominators; -1 unset. false for a leaf the walk does
// not know: no content step then.
bool getpgcddenom(t_cctx* ctx, const coef& c, int64_t& p, int64_t& q, coef& m) {
  switch (c.flag) {
    case BH_ZERO: return true;
    case BH_POLY:
      for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next)
        if (!getpgcddenom(ctx, t->c, p, q, m)) return false;
      return true;
    case BH_POLP: {
      const polplein& P = coef2polp(c);
      for (int i = 0; i < P.getlen(); ++i)
        if (!getpgcddenom(ctx, P.cells[i], p, q, m)) return false;
      return true;
    }
    case BH_DBL:
    case BH_ZDBL:
      p = 1, q = 0;
      annulcoef(&m);
      m = copycoef(*ctx->get1());
      return true;
    case BH_RAT: {
      const rationnel& r = coef2type<rationnel>(c);
      p = p < 0 ? std::llabs(r.num) : llgcd(p, std::llabs(r.num));
      if (q < 0) q = 0;
      m = zlk_mulcoef(ctx, handcoef(&m, 1), 0, coef_creenumlong_init(ctx, r.den), 0, {.truncate = false, .par = 0});
      return true;
    }
    case BH_ZRAT: {
      const zrat& z = *coef_ptr<zrat*>(c);
      if (p < 0 && q < 0) p = std::llabs(z.re.num), q = std::llabs(z.im.num);
      else p = llgcd(p, std::llabs(z.re.num)), q = llgcd(q, std::llabs(z.im.num));
      m = zlk_mulcoef(ctx, handcoef(&m, 1), 0, coef_creenumlong_init(ctx, z.re.den), 0, {.truncate = false, .par = 0});
      m = zlk_mulcoef(ctx, handcoef(&m, 1), 0, coef_creenumlong_init(ctx, z.im.den), 0, {.truncate = false, .par = 0});
      return true;
    }
    default: return false;
  }
}

// g (or set when unset) folded with a.
void foldgcd(t_cctx* ctx, coef& g, bool& set, coef a) {
  if (!set) {
    annulcoef(&g);
    g = a;
    set = true;
    return;
  }
  coef r = coef_rec(g).gcd[coef_col(a)](ctx, &g, &a);
  annulcoef(&g);
  annulcoef(&a);
  g = r;
}

// NUMRATMP: the integer content of the leaves into g; false for a leaf the
// walk does not know (a GMP rational, which a rule value brings in).
bool getpgcddenomcoef(t_cctx* ctx, const coef& c, coef& g, bool& set) {
  switch (c.flag) {
    case BH_ZERO: return true;
    case BH_POLY:
      for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next)
        if (!getpgcddenomcoef(ctx, t->c, g, set)) return false;
      return true;
    case BH_POLP: {
      const polplein& P = coef2polp(c);
      for (int i = 0; i < P.getlen(); ++i)
        if (!getpgcddenomcoef(ctx, P.cells[i], g, set)) return false;
      return true;
    }
    case BH_DBL:
    case BH_ZDBL:
      annulcoef(&g);
      g = copycoef(*ctx->get1());
      set = true;
      return true;
    default: break;
  }
  const t_coef_vtable& r = coef_rec(c);
  if (r.idflag != IDF_CONSTANTE || r.isrational(&c)) return false;
  coef x = c;
  if (r.isreal(&c)) {
    foldgcd(ctx, g, set, r.abs(ctx, &x, 1));
    return true;
  }
  if (!r.iscplx(&c)) return false;
  coef re = r.real(ctx, &x, 1), im = r.imag(ctx, &x, 1);
  coef t = coef_rec(im).abs(ctx, &im, 0);
  if (cdiv_iszero(re) || egal_t_coef(re, coef_zero())) {
    annulcoef(&re);
  } else {
    coef a = coef_rec(re).abs(ctx, &re, 0);
    coef u = coef_rec(a).gcd[coef_col(t)](ctx, &a, &t);
    annulcoef(&a);
    annulcoef(&t);
    t = u;
  }
  foldgcd(ctx, g, set, t);
  return true;
}

void dividecontent(t_cctx* ctx, coef* num, coef* den, coef g) {
  t_coef_owned G(g);
  *num = division(ctx, handcoef(num, 1), 0, G.get(), 1);
  *den = division(ctx, handcoef(den, 1), 0, G.take(), 0);
}

void content(t_cctx* ctx, coef* num, coef* den) {
  switch (ctx->getModenum()) {
    case NUMRAT: {
      int64_t p1 = -1, q1 = -1, p2 = -1, q2 = -1;
      t_coef_owned m1(copycoef(*ctx->get1())), m2(copycoef(*ctx->get1()));
      const bool ok = getpgcddenom(ctx, *num, p1, q1, m1.get()) && getpgcddenom(ctx, *den, p2, q2, m2.get());
      if (ok) {
        const t_mulhow how{.truncate = false, .par = 0};
        *num = zlk_mulcoef(ctx, handcoef(num, 1), 0, m2.get(), 1, how);
        *den = zlk_mulcoef(ctx, handcoef(den, 1), 0, m2.take(), 0, how);
        *num = zlk_mulcoef(ctx, handcoef(num, 1), 0, m1.get(), 1, how);
        *den = zlk_mulcoef(ctx, handcoef(den, 1), 0, m1.take(), 0, how);
        const int64_t g = llgcd(llgcd(p1, p2), llgcd(q1, q2));
        if (g > 1) dividecontent(ctx, num, den, coef_creenumlong_init(ctx, g));
      }
      return;
    }
    case NUMRATMP: {
      t_coef_owned g1(coef_zero()), g2(coef_zero());
      bool s1 = false, s2 = false;
      const bool ok = getpgcddenomcoef(ctx, *num, g1.get(), s1) && getpgcddenomcoef(ctx, *den, g2.get(), s2);
      if (ok && s1 && s2) {
        coef g = coef_rec(g1.get()).gcd[coef_col(g2.get())](ctx, &g1.get(), &g2.get());
        if (!cdiv_iszero(g) && !coef_rec(g).cmp_egal_1(&g)) dividecontent(ctx, num, den, g);
        else annulcoef(&g);
      }
      return;
    }
    default: return;
  }
}
}  // namespace

int cdiv_simplifyisenabled() { return s_enabled; }
void cdiv_simplifyenable(int on) { s_enabled = on; }

int cdiv_simplifycount() {
  int n = 0;
  for (t_rulenode* r = s_rules; r; r = r->next) ++n;
  return n;
}

void cdiv_simplifyinit() {
  s_rules = nullptr;
  s_enabled = 0;
}

void cdiv_simplifyreset() {
  s_enabled = 0;
  while (t_rulenode* n = s_rules) {
    s_rules = n->next;
    freenode(n);
  }
}

void cdiv_simplifydeclaresubstpow(t_variable* v, int power, coef value) {
  if (power == 0) {
    // the exponents would be split by zero
    zlk_runerror(302);
    annulcoef(&value);
    return;
  }
  auto* n = static_cast<t_rulenode*>(zlk_malloc(sizeof(t_rulenode), "SYSCHECKMALLOC"));
  n->rule = {v, power, value};
  n->next = nullptr;
  t_rulenode** tail = &s_rules;
  while (*tail) tail = &(*tail)->next;
  *tail = n;
  cdiv_simplifyenable(1);
}

void cdiv_simplifydeletevar(const t_idcommon* obj) {
  for (t_rulenode** p = &s_rules; *p;) {
    t_rulenode* n = *p;
    if (static_cast<const t_idcommon*>(n->rule.var) == obj) {
      *p = n->next;
      freenode(n);
    } else {
      p = &n->next;
    }
  }
}

int cdiv_simplifyrules(t_cctx* ctx, coef* num, coef* den, coef* result) {
  if (!s_enabled) {
    *result = coef_zero();
    return 0;
  }
  // a part handed to a rule is not its caller's any more, the rule
  // returns or unwinds (error 436)
  for (t_rulenode* n = s_rules; n; n = n->next) {
    *num = applyrule(ctx, handcoef(num, 1), n->rule);
    *den = applyrule(ctx, handcoef(den, 1), n->rule);
  }
  if (cdiv_iszero(*num)) {
    annulcoef(num);
    annulcoef(den);
    *result = coef_zero();
    return s_enabled;
  }
  if (cdiv_iszero(*den)) {
    // the rules made the denominator vanish
    zlk_runerror(ctx, 302);
    annulcoef(num);
    annulcoef(den);
    *result = coef_zero();
    return s_enabled;
  }
  if (bothnumbers(*num, *den)) {
    coef n = handcoef(num, 1);
    *result = division(ctx, n, 0, handcoef(den, 1), 0);
    return s_enabled;
  }
  content(ctx, num, den);
  coef n = handcoef(num, 1);
  *result = cdiv_coef(cdiv_creefromnumden(n, 0, handcoef(den, 1), 0));
  return s_enabled;
}

// The parts and fractions taken are held while they are worked on: what is
// left of them goes when memory is refused (error 436).
coef cdiv_simplifynumden(t_cctx* ctx, coef num, coef den) {
  t_coef_owned n(num), d(den);
  if (cdiv_iszero(num)) return coef_zero();
  coef r;
  if (cdiv_simplifyrules(ctx, &n.get(), &d.get(), &r)) return r;
  // the gcd step leaves both parts whole when it unwinds
  if (!coef_rec(d.get()).cmp_egal_1(&d.get())) coef_polgcd(ctx, &n.get(), &d.get());
  coef a = n.take();
  return cdiv_simplifyden(ctx, cdiv_creefromnumden(a, 0, d.take(), 0));
}

coef cdiv_simplifyden(t_cctx* ctx, divisor d) {
  t_coef_owned D(cdiv_coef(d));
  if (cdiv_iszero(cdiv_num(d))) return coef_zero();
  if (bothnumbers(cdiv_num(d), cdiv_den(d))) {
    coef n = handcoef(&cdiv_num(d), 1);
    return division(ctx, n, 0, handcoef(&cdiv_den(d), 1), 0);
  }
  coef r;
  if (!cdiv_simplifyrules(ctx, &d.numden[0], &d.numden[1], &r)) return D.take();
  return r;
}

coef cdiv_simplify(t_cctx* ctx, divisor d) {
  if (coef_rec(cdiv_den(d)).cmp_egal_1(&cdiv_den(d))) return cdiv_coef(d);
  t_coef_owned D(cdiv_coef(d));
  coef n = handcoef(&cdiv_num(d), 1);
  return cdiv_simplifynumden(ctx, n, handcoef(&cdiv_den(d), 1));
}

void cdiv_simplify_register() { zlk_cctx_setfractionsimplify(cdiv_simplifyisenabled); }
