// Fraction variables: v stands for the fraction v/1, so that every value
// built from it is computed with fractions; the values that already depend
// on v are rewritten.
#include <atomic>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/division.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/fractions/cdiv_simplify.h"
#include "series/values/constante.h"
#include "series/fractions/fraction.h"
#include "series/scriptops/idcoef_ops.h"
#include "series/recpoly/ordoncoef.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/values/serie.h"

namespace {
t_fraction_idwalk s_walk = nullptr;
// Set by the first fraction variable: until then no value holds one, and the
// values words give need no look.
std::atomic<bool> s_declared{false};
t_fraction_eltwalk s_elements = nullptr;

struct t_rewrite {
  t_cctx* ctx;
  t_variable* v;
  t_serie* value;
};

// The value id stands for with v replaced by v/1, when that gives a series.
bool substituted(const t_rewrite& w, t_serie* s, coef* out) {
  t_idcommon* r = s->Vsubst(w.ctx, w.v, w.value);
  const bool ok = r && r->getFlag() == IDF_SERIE;
  if (ok) *out = static_cast<t_serie*>(r)->movecoef(1);
  if (r) r->Vdelete();
  return ok;
}

void process_dep(t_idcommon* id, void* data) {
  const t_rewrite& w = *static_cast<const t_rewrite*>(data);
  switch (id->getFlag()) {
    case IDF_SERIE: {
      auto* s = static_cast<t_serie*>(id);
      if (!s->dependon(w.v)) return;
      coef c;
      if (substituted(w, s, &c)) {
        s->reset();
        s->set(w.ctx, c);
      }
      return;
    }
    case IDF_VARIABLE: {
      auto* x = static_cast<t_variable*>(id);
      const t_vardepang* a = x->getdepang();
      if (x == w.v || !a) return;
      t_serie* s = new t_serie(nullptr, copycoef(a->argument), 1, 1);
      coef c;
      if (s->dependon(w.v) && substituted(w, s, &c)) {
        coef& arg = const_cast<t_vardepang*>(a)->argument;
        annulcoef(&arg);
        arg = c;
      }
      s->Vdelete();
      return;
    }
    // an array's elements, nested arrays included, through their owner's walk
    default:
      if (s_elements) s_elements(id, process_dep, data);
      return;
  }
}
}  // namespace

// ---- the session's variables ----
// The session writes a fraction variable v only inside fractions (v stands
// for v/1), and a polynomial in the other variables above them. A value made
// from the bare parts of fractions (a quotient, a factor, a gcd, an integral)
// holds v as a level of its own, and a substitution can leave another
// variable in a fraction over a number: neither would ever combine with what
// the session builds from the same variables, so each is written back.
namespace {

bool fractionvar(const t_variable* v) { return v && coef_hasdiv(&v->getcoef()); }

// The first variable of the polynomial c that is no fraction variable.
const t_variable* foreign(const coef& c) {
  switch (c.flag) {
    case BH_POLY: {
      const polynome& p = coef2poly(c);
      if (!fractionvar(p.getvar())) return p.getvar();
      for (const terme* t = p.getrootterm(); t; t = t->next)
        if (const t_variable* v = foreign(t->c)) return v;
      return nullptr;
    }
    case BH_POLP: {
      const polplein& p = coef2polp(c);
      if (!fractionvar(p.var)) return p.var;
      for (int i = 0; i < p.getlen(); ++i)
        if (const t_variable* v = foreign(p.cells[i])) return v;
      return nullptr;
    }
    default: return nullptr;
  }
}

class t_sessionform {
 public:
  explicit t_sessionform(t_cctx* ctx) : m_ctx(ctx) {}
  t_cctx* ctx() const { return m_ctx; }

  // c written in the session's variables, in place; true when it changed.
  bool rewrite(coef& c) {
    switch (c.flag) {
      case BH_DIVISOR: return fraction(c);
      case BH_POLY: {
        polynome& p = coef2poly(c);
        bool changed = fractionvar(p.getvar());
        for (terme* t = p.getrootterm(); t; t = t->next) changed = rewrite(t->c) || changed;
        if (!changed) return false;
        coef r = coef_zero();
        for (terme* t = p.getrootterm(); t; t = t->next) add(r, t->c, p.getvar(), t->deg);
        annulcoef(&c);
        c = ordoncoef(m_ctx, r);
        return true;
      }
      case BH_POLP: {
        polplein& p = coef2polp(c);
        bool changed = fractionvar(p.var);
        for (int i = 0; i < p.getlen(); ++i) changed = rewrite(p.cells[i]) || changed;
        if (!changed) return false;
        coef r = coef_zero();
        for (int i = 0; i < p.getlen(); ++i) add(r, p.cells[i], p.var, p.degreemin + i);
        annulcoef(&c);
        c = ordoncoef(m_ctx, r);
        return true;
      }
      default: return false;
    }
  }

 private:
  // A fraction over a number whose numerator holds another variable (as a
  // substitution leaves it): the levels in those variables come out above
  // it. Over a polynomial, a fraction stays as the arithmetic makes it.
  bool fraction(coef& c) {
    const divisor& d = coef2div(c);
    if (coef_idflag(cdiv_den(d)) != IDF_CONSTANTE || !foreign(cdiv_num(d))) return false;
    coef n = copycoef(cdiv_num(d)), e = copycoef(cdiv_den(d));
    annulcoef(&c);
    rewrite(n);
    c = divcoef(m_ctx, n, 0, e, 0);
    return true;
  }

  // r += a*v^n, a taken (its cell left zero), v^n as the session writes it:
  // for a fraction variable the fraction v^n/1 goes into every leaf of a, so
  // that the levels above stay as they are.
  void add(coef& r, coef& a, t_variable* v, int n) {
    coef term = a;
    coef_setzero(a);
    if (fractionvar(v)) {
      coef m = fractionpower(v, n);
      scale(term, m);
      annulcoef(&m);
    } else if (n != 0 || term.flag == BH_POLY || term.flag == BH_POLP) {
      const int k = mode_getcoefflag(m_ctx);
      coef m = g_zlk_coef_vtable[k].crecoef((char)k, v, n);
      // a leaf sits below the level, as the products put it; a product of a
      // fraction by v would take v into its numerator
      if (term.flag == BH_POLY || term.flag == BH_POLP || !setleaf(m, term))
        term = zlk_mulcoef(m_ctx, m, 0, term, 0, untruncated());
      else
        term = m;
    }
    zlk_inccoef_seq(m_ctx, &r, &term);
  }

  // The one leaf of the monomial m replaced by leaf (taken); false, nothing
  // done, for a monomial of another form.
  static bool setleaf(coef& m, coef& leaf) {
    coef* cell = nullptr;
    if (m.flag == BH_POLY && coef2poly(m).getrootterm() && !coef2poly(m).getrootterm()->next)
      cell = &coef2poly(m).getrootterm()->c;
    else if (m.flag == BH_POLP && coef2polp(m).getlen() == 1)
      cell = &coef2polp(m).cells[0];
    if (!cell || coef_idflag(*cell) != IDF_CONSTANTE) return false;
    annulcoef(cell);
    *cell = leaf;
    return true;
  }

  // v^n/1, or 1/v^-n
  coef fractionpower(t_variable* v, int n) {
    const int k = mode_getcoefflag(m_ctx);
    coef m = g_zlk_coef_vtable[k].crecoef((char)k, v, n < 0 ? -n : n);
    if (n < 0) return cdiv_creefromfrac(m_ctx, copycoef(*m_ctx->get1()), 0, m, 0);
    return cdiv_creefromfrac(m_ctx, m, 0, *m_ctx->get1(), 1);
  }

  // Every leaf of c times f (kept).
  void scale(coef& c, const coef& f) {
    switch (c.flag) {
      case BH_ZERO: return;
      case BH_POLY:
        for (terme* t = coef2poly(c).getrootterm(); t; t = t->next) scale(t->c, f);
        return;
      case BH_POLP: {
        polplein& p = coef2polp(c);
        for (int i = 0; i < p.getlen(); ++i) scale(p.cells[i], f);
        return;
      }
      default: {
        c = zlk_mulcoef(m_ctx, c, 0, const_cast<coef&>(f), 1, untruncated());
        // v/w times w/1 is a number, as the session's products leave it
        if (c.flag != BH_DIVISOR) return;
        const divisor& d = coef2div(c);
        if (coef_idflag(cdiv_num(d)) != IDF_CONSTANTE || coef_idflag(cdiv_den(d)) != IDF_CONSTANTE) return;
        coef n = copycoef(cdiv_num(d)), e = copycoef(cdiv_den(d));
        annulcoef(&c);
        // over 1 the numerator itself, of the kind the numbers typed have
        if (coef_rec(e).cmp_egal_1(&e)) {
          annulcoef(&e);
          c = n;
        } else {
          c = division(m_ctx, n, 0, e, 0);
        }
      }
    }
  }

  // the value is only written anew: no truncation cuts it
  static t_mulhow untruncated() {
    t_mulhow how;
    how.truncate = false;
    return how;
  }

  t_cctx* m_ctx;
};

void sessionelement(t_idcommon* id, void* data) {
  auto& form = *static_cast<t_sessionform*>(data);
  switch (id->getFlag()) {
    case IDF_SERIE:
    case IDF_CONSTANTE: {
      if (form.rewrite(static_cast<t_idcoef*>(id)->getcoef()) && id->getFlag() == IDF_SERIE)
        static_cast<t_serie*>(id)->updatedescripteur(form.ctx());
      return;
    }
    default:
      if (s_elements) s_elements(id, sessionelement, data);
      return;
  }
}
}  // namespace

void cdiv_refuseforeign(t_cctx* ctx, const char* word, const t_variable* v) {
  constexpr int ZLK_ERR_FOREIGN_DENOMINATOR = 1591;
  const char* name = v->getName();
  zlk_runerror(ctx, ZLK_ERR_FOREIGN_DENOMINATOR, word, name, name, name);
}

bool cdiv_anyfracvar() { return s_declared.load(std::memory_order_relaxed); }

void cdiv_sessionform(t_cctx* ctx, coef& c) {
  if (!cdiv_anyfracvar()) return;
  t_sessionform form(ctx);
  form.rewrite(c);
}

t_idcommon* cdiv_sessionvalue(t_cctx* ctx, t_idcommon* id) {
  if (!cdiv_anyfracvar() || !id) return id;
  t_sessionform form(ctx);
  sessionelement(id, &form);
  // a constant that holds a variable now is a series, as the session makes it
  if (id->getFlag() == IDF_CONSTANTE && idcoef_classflag(static_cast<t_idcoef*>(id)->getcoef()) == IDF_SERIE) {
    coef c = static_cast<t_idcoef*>(id)->movecoef();
    id->Vdelete();
    return zlk_idcoef_createid(c);
  }
  return id;
}

void zlk_fraction_setidwalk(t_fraction_idwalk walk) { s_walk = walk; }
void zlk_fraction_seteltwalk(t_fraction_eltwalk walk) { s_elements = walk; }

void cdiv_fracvar(t_cctx* ctx, const couple* vars) {
  for (const couple* l = vars; l; l = l->next) {
    t_variable* v = l->var1;
    if (coef_hasdiv(&v->getcoef())) continue;
    s_declared.store(true, std::memory_order_relaxed);
    const int k = mode_getcoefflag(ctx);
    coef x = g_zlk_coef_vtable[k].crecoef((char)k, v, 1);
    coef f = cdiv_creefromfrac(ctx, x, 0, *ctx->get1(), 1);
    t_rewrite w{ctx, v, new t_serie(nullptr, copycoef(f), 1, 1)};
    if (s_walk) s_walk(ctx, process_dep, &w);
    w.value->Vdelete();
    v->setcoef(f);
  }
}
