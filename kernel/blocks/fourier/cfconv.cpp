// Fourier blocks from and to recursive polynomials: the parts of a tree that
// are polynomials in the declared Fourier variables become blocks, and blocks
// expand back into polynomials of the context's representation.
#include "blocks/fourier/cfconv.h"
#include <vector>
#include "blocks/core/cf.h"
#include "blocks/core/hadd.h"
#include "blocks/core/hcoef_extract.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/fractions/fractions.h"
#include "series/recpoly/recpoly.h"

namespace {

bool is_poly(const coef& c) { return c.flag == BH_POLY || c.flag == BH_POLP; }
t_variable* poly_var(const coef& c) { return cf_polyvar(c); }
// f(degree, coefficient) for every term of a sparse or dense polynomial.
template <class F>
void each_term(const coef& c, F&& f) {
  if (c.flag == BH_POLY) {
    for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next) f(t->deg, t->c);
  } else {
    const polplein& p = coef2type<polplein>(c);
    if (p.cells) for (int d : zlk_degrees(p.degreemin, p.degreemax)) f(d, *p.getcoef(d));
  }
}

// Whether every polynomial of the tree is in a descriptor variable from
// position level on, with numbers at its leaves.
bool placeable(const coef& c, const fourvardeg* d, int level) {
  if (zlk_iszero(c)) return true;
  if (is_poly(c)) {
    const int i = fvd_position(d, poly_var(c));
    if (i < level) return false;
    bool ok = true;
    each_term(c, [&](int, const coef& t) { ok = ok && placeable(t, d, i + 1); });
    return ok;
  }
  return cf_isnumber(c);
}

}  // namespace

t_variable* cf_polyvar(const coef& c) {
  return c.flag == BH_POLY ? coef2poly(c).getvar() : coef2type<polplein>(c).var;
}

bool cf_placeable(const coef& c, const fourvardeg* d) { return placeable(c, d, 0); }

bool cf_coef2cf_an(const coef* c, fourcoef* f, int level, int32_t* e) {
  const fourvardeg* d = f->descr;
  if (zlk_iszero(*c)) return true;
  if (is_poly(*c)) {
    const int i = fvd_position(d, poly_var(*c));
    // the variables passed over have exponent 0: outside their range the
    // whole polynomial has no place in the block
    for (int k = level; k < i; ++k) {
      e[k] = 0;
      if (d->lower[k] > 0 || d->upper[k] < 0) return true;
    }
    bool ok = true;
    each_term(*c, [&](int deg, const coef& t) {
      if (!ok || deg < d->lower[i] || deg > d->upper[i]) return;
      e[i] = deg;
      ok = cf_coef2cf_an(&t, f, i + 1, e);
    });
    return ok;
  }
  for (uint32_t k = (uint32_t)level; k < d->count; ++k) {
    e[k] = 0;
    if (d->lower[k] > 0 || d->upper[k] < 0) return true;
  }
  if (f->block->kind == 0 && !cf_fill(f, c->flag)) return false;
  coef v = copycoef(*c);
  return Hbloc_affectcoef(f->block, fvd_indice(d, e), &v);
}

void cf_coef2cf(t_cctx* ctx, coef* c, const fourvardeg* d) {
  switch (c->flag) {
    case BH_POLY:
    case BH_POLP: {
      if (ctx->compareOrder(poly_var(*c), d->var[0]) < 0) {
        if (c->flag == BH_POLY) {
          for (terme* t = coef2poly(*c).getrootterm(); t; t = t->next) cf_coef2cf(ctx, &t->c, d);
          supzero_poly(*c);
        } else {
          polplein& p = coef2type<polplein>(*c);
          if (p.cells) for (int k : zlk_degrees(p.degreemin, p.degreemax)) cf_coef2cf(ctx, p.getcoef(k), d);
          *c = supzero(*c);
        }
        return;
      }
      // a variable outside the descriptor has no place in the block: that
      // part of the tree stays as it is
      if (!placeable(*c, d, 0)) return zlk_runerror(ctx, 473, "cf_coef2cf");
      fourcoef f = cf_cree(d);
      std::vector<int32_t> e(d->count, 0);
      if (!cf_coef2cf_an(c, &f, 0, e.data())) return cf_delete(f);
      annulcoef(c);
      if (f.block->kind == 0) {
        cf_delete(f);
        *c = coef_zero();
      } else {
        *c = cf_coef(f);
      }
      return;
    }
    case BH_HOMOG:
    case BH_HDAL: zlk_runerror(ctx, 473, "cf_coef2cf"); return;
    // both parts, the denominator then rewritten by the declared rules of
    // powers
    case BH_DIVISOR: {
      divisor f = coef2div(*c);
      cf_coef2cf(ctx, &cdiv_num(f), d);
      cf_coef2cf(ctx, &cdiv_den(f), d);
      *c = cdiv_simplifyden(ctx, f);
      return;
    }
    default: return;
  }
}

coef cf_convcste(t_cctx* ctx, coef c) {
  const fourvardeg* d = cf_getvardeg();
  if (!d || !cf_isnumber(c)) return c;
  fourcoef f = cf_cree(d);
  std::vector<int32_t> e(d->count, 0);
  const bool ok = cf_coef2cf_an(&c, &f, 0, e.data());
  (void)ctx;
  if (!ok) {
    cf_delete(f);
    return c;
  }
  annulcoef(&c);
  return cf_value(f);
}

coef cf_cf2coef_an(t_cctx* ctx, fourcoef f) {
  const fourvardeg* d = f.descr;
  const int n = (int)d->count;
  const char kind = (char)mode_getcoefflag(ctx);
  auto mono = [&](int k, int deg) { return coef_kindrec(kind).crecoef(kind, d->var[k], deg); };
  std::vector<coef> acc(n, coef_zero());
  int32_t* e = fvd_initexpo(d);
  const Hcoef* b = f.block;
  for (int j = 0; j < b->count;) {
    coef row = coef_zero();
    for (int deg = d->lower[n - 1]; deg <= d->upper[n - 1]; ++deg, ++j) {
      const coef el = Hextract(b, j);
      row = zlk_addcoef(ctx, row, 0, zlk_mulcoef(ctx, mono(n - 1, deg), 0, el, 1), 0);
    }
    acc[n - 1] = row;
    if (n < 2) break;
    int k = n - 2;
    acc[k] = zlk_addcoef(ctx, acc[k], 0, zlk_mulcoef(ctx, mono(k, e[k]), 0, acc[k + 1], 0), 0);
    acc[k + 1] = coef_zero();
    ++e[k];
    while (k > 0 && e[k] > d->upper[k]) {
      e[k] = d->lower[k];
      --k;
      acc[k] = zlk_addcoef(ctx, acc[k], 0, zlk_mulcoef(ctx, mono(k, e[k]), 0, acc[k + 1], 0), 0);
      acc[k + 1] = coef_zero();
      ++e[k];
    }
  }
  free(e);
  const coef r = acc[0];
  cf_delete(f);
  return r;
}

void cf_cf2coef(t_cctx* ctx, coef* c) {
  switch (c->flag) {
    case BH_POLY:
      for (terme* t = coef2poly(*c).getrootterm(); t; t = t->next) cf_cf2coef(ctx, &t->c);
      return;
    case BH_POLP: {
      polplein& p = coef2type<polplein>(*c);
      if (p.cells) for (int k : zlk_degrees(p.degreemin, p.degreemax)) cf_cf2coef(ctx, p.getcoef(k));
      return;
    }
    case BH_FOURIER: {
      const fourcoef f = coef_cf(*c);
      *c = cf_cf2coef_an(ctx, f);
      return;
    }
    case BH_DIVISOR:
      cf_cf2coef(ctx, &cdiv_num(coef2div(*c)));
      cf_cf2coef(ctx, &cdiv_den(coef2div(*c)));
      return;
    default: return;
  }
}
