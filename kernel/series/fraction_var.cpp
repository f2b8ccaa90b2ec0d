// Fraction variables: v stands for the fraction v/1, so that every value
// built from it is computed with fractions; the values that already depend
// on v are rewritten.
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/cctx.h"
#include "runtime/couple.h"
#include "runtime/varzelk.h"
#include "runtime/variable.h"
#include "series/cdiv_simplify.h"
#include "series/fraction.h"
#include "series/serie.h"

namespace {
t_fraction_idwalk s_walk = nullptr;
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

void zlk_fraction_setidwalk(t_fraction_idwalk walk) { s_walk = walk; }
void zlk_fraction_seteltwalk(t_fraction_eltwalk walk) { s_elements = walk; }

void cdiv_fracvar(t_cctx* ctx, const couple* vars) {
  for (const couple* l = vars; l; l = l->next) {
    t_variable* v = l->var1;
    if (coef_hasdiv(&v->getcoef())) continue;
    const int k = mode_getcoefflag(ctx);
    coef x = g_zlk_coef_vtable[k].crecoef((char)k, v, 1);
    coef f = cdiv_creefromfrac(ctx, x, 0, *ctx->get1(), 1);
    t_rewrite w{ctx, v, new t_serie(nullptr, copycoef(f), 1, 1)};
    if (s_walk) s_walk(ctx, process_dep, &w);
    w.value->Vdelete();
    v->setcoef(f);
  }
}
