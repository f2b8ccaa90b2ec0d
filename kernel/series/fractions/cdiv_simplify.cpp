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
  t_coef_owned held(c);
  t_serie* a = new t_serie(nullptr, held.take(), 1, 1);
  if (!a->dependon(r.var)) {
    coef back = a->movecoef(1);
    a->Vdelete();
    return back;
  }
  t_serie* value = new t_serie(nullptr, copycoef(r.value), 1, 1);
  t_idcommon* res = a->Vsubstpow(ctx, r.var, r.power, value, 0);
  coef out = coef_zero();
  if (res) {
    out = static_cast<t_idcoef*>(res)->movecoef();
    res->Vdelete();
  }
  a->Vdelete();
  value->Vdelete();
  return out;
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
      m = zlk_mulcoef(ctx, m, 0, coef_creenumlong_init(ctx, r.den), 0, {.truncate = false, .par = 0});
      return true;
    }
    case BH_ZRAT: {
      const zrat& z = *coef_ptr<zrat*>(c);
      if (p < 0 && q < 0) p = std::llabs(z.re.num), q = std::llabs(z.im.num);
      else p = llgcd(p, std::llabs(z.re.num)), q = llgcd(q, std::llabs(z.im.num));
      m = zlk_mulcoef(ctx, m, 0, coef_creenumlong_init(ctx, z.re.den), 0, {.truncate = false, .par = 0});
      m = zlk_mulcoef(ctx, m, 0, coef_creenumlong_init(ctx, z.im.den), 0, {.truncate = false, .par = 0});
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
  *num = division(ctx, *num, 0, g, 1);
  *den = division(ctx, *den, 0, g, 0);
}

void content(t_cctx* ctx, coef* num, coef* den) {
  switch (ctx->getModenum()) {
    case NUMRAT: {
      int64_t p1 = -1, q1 = -1, p2 = -1, q2 = -1;
      coef m1 = copycoef(*ctx->get1()), m2 = copycoef(*ctx->get1());
      const bool ok = getpgcddenom(ctx, *num, p1, q1, m1) && getpgcddenom(ctx, *den, p2, q2, m2);
      if (ok) {
        const t_mulhow how{.truncate = false, .par = 0};
        *num = zlk_mulcoef(ctx, *num, 0, m2, 1, how);
        *den = zlk_mulcoef(ctx, *den, 0, m2, 0, how);
        *num = zlk_mulcoef(ctx, *num, 0, m1, 1, how);
        *den = zlk_mulcoef(ctx, *den, 0, m1, 0, how);
        const int64_t g = llgcd(llgcd(p1, p2), llgcd(q1, q2));
        if (g > 1) dividecontent(ctx, num, den, coef_creenumlong_init(ctx, g));
      } else {
        annulcoef(&m1);
        annulcoef(&m2);
      }
      return;
    }
    case NUMRATMP: {
      coef g1 = coef_zero(), g2 = coef_zero();
      bool s1 = false, s2 = false;
      const bool ok = getpgcddenomcoef(ctx, *num, g1, s1) && getpgcddenomcoef(ctx, *den, g2, s2);
      if (ok && s1 && s2) {
        coef g = coef_rec(g1).gcd[coef_col(g2)](ctx, &g1, &g2);
        if (!cdiv_iszero(g) && !coef_rec(g).cmp_egal_1(&g)) dividecontent(ctx, num, den, g);
        else annulcoef(&g);
      }
      annulcoef(&g1);
      annulcoef(&g2);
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
  for (t_rulenode* n = s_rules; n; n = n->next) {
    *num = applyrule(ctx, *num, n->rule);
    *den = applyrule(ctx, *den, n->rule);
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
    *result = division(ctx, *num, 0, *den, 0);
    return s_enabled;
  }
  content(ctx, num, den);
  *result = cdiv_coef(cdiv_creefromnumden(*num, 0, *den, 0));
  return s_enabled;
}

coef cdiv_simplifynumden(t_cctx* ctx, coef num, coef den) {
  if (cdiv_iszero(num)) {
    annulcoef(&num);
    annulcoef(&den);
    return coef_zero();
  }
  coef r;
  if (cdiv_simplifyrules(ctx, &num, &den, &r)) return r;
  if (!coef_rec(den).cmp_egal_1(&den)) coef_polgcd(ctx, &num, &den);
  return cdiv_simplifyden(ctx, cdiv_creefromnumden(num, 0, den, 0));
}

coef cdiv_simplifyden(t_cctx* ctx, divisor d) {
  if (cdiv_iszero(cdiv_num(d))) {
    cdiv_deleteall(d);
    return coef_zero();
  }
  if (bothnumbers(cdiv_num(d), cdiv_den(d))) {
    coef r = division(ctx, cdiv_num(d), 0, cdiv_den(d), 0);
    cdiv_delete(d);
    return r;
  }
  coef r;
  if (!cdiv_simplifyrules(ctx, &d.numden[0], &d.numden[1], &r)) return cdiv_coef(d);
  cdiv_delete(d);
  return r;
}

coef cdiv_simplify(t_cctx* ctx, divisor d) {
  if (coef_rec(cdiv_den(d)).cmp_egal_1(&cdiv_den(d))) return cdiv_coef(d);
  coef r = cdiv_simplifynumden(ctx, cdiv_num(d), cdiv_den(d));
  cdiv_delete(d);
  return r;
}

void cdiv_simplify_register() { zlk_cctx_setfractionsimplify(cdiv_simplifyisenabled); }
