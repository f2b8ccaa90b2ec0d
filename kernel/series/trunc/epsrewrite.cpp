/*
 * Rewrites floating coefficients as m*eps^k, where the context gives eps and the ratio r that eps
 * stands for, and turns such powers back into numbers. Going forward, ajtrcst has ajtrcstan
 * replace the coefficients of a polynomial, then calls ordoncoef because eps was inserted below
 * the other variables. Going back, sptrcst reorders the series with eps last, and sptrcstan
 * replaces each polynomial in eps by the sum of its coefficients times r^k. Both directions take
 * over the operand and return what replaces it.
 */
#include "series/trunc/epsrewrite.h"
#include <climits>
#include <cmath>
#include <cstring>
#include "coef/coef_numtypes.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/machine/machine.h"
#include "numbers/complex/complex.h"
#include "runtime/objects/objects.h"
#include "runtime/records/records.h"
#include "series/recpoly/ordoncoef.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/trunc/trunc.h"

namespace {

// The exponent of a magnitude: none when it is not finite, zero, or the ratio
// gives no finite quotient.
bool exponent(double r, double mag, int& k) {
  // The negated test also turns away a ratio that is NaN.
  if (!(r > 0.0 && r < 1.0) || !std::isfinite(mag) || mag == 0.0) return false;
  // log(r) is negative, so floor picks the k with r^(k+1) < mag <= r^k, and the mantissa falls in
  // (r, 1] up to rounding. With r = 0.1, 0.05 has quotient 1.30, hence k = 1 and m = 0.5; 50 has
  // quotient -1.70, hence k = -2 and again m = 0.5.
  const double q = std::floor(std::log(mag) / std::log(r));
  // Checked while still a double: converting an out-of-range double to int is undefined.
  if (!std::isfinite(q) || q < INT_MIN || q > INT_MAX) return false;
  k = (int)q;
  return true;
}

inline double& dblref(coef& c) { return *reinterpret_cast<double*>(c.data); }
inline complexe& zdblref(coef& c) { return *reinterpret_cast<complexe*>(c.data); }
// The quad kinds keep a pointer in the cell, where the double kinds keep the value itself; scale
// therefore writes through it, and ajtrcstan must release the old coefficient.
inline double* quadptr(const coef& c) { return *reinterpret_cast<double* const*>(c.data); }
inline zquad* zquadptr(const coef& c) { return *reinterpret_cast<zquad* const*>(c.data); }

// m * eps^k in representation a, taking m.
coef monomial(t_variable* eps, int a, int k, coef m) {
  coef e = coef_zero();
  if (a == BH_POLP) {
    polplein_allocate(&e, k, k, eps);
    *coef2polp(e).getcoef(k) = m;
  } else {
    e.flag = BH_POLY;
    coef2poly(e).init_set(m, eps, k);
  }
  return e;
}

bool iszerodbl(const coef& c) { return c.flag == BH_DBL && *reinterpret_cast<const double*>(c.data) == 0.0; }

// m * r^k for the floating kinds, in place; the other kinds are left as they are.
void scale(double r, coef& m, int k) {
  switch (m.flag) {
    case BH_DBL: dblref(m) = transfinvdbl(r, dblref(m), k); break;
    case BH_ZDBL: zdblref(m) = transfinvcplx(r, zdblref(m), k); break;
    case BH_QUAD: *quadptr(m) = transfinv_quad(r, *quadptr(m), k); break;
    case BH_ZQUAD: *zquadptr(m) = transfinv_zquad(r, *zquadptr(m), k); break;
    default: break;
  }
}

}  // namespace

bool transfodbl(double r, double x, double& m, int& k) {
  if (!exponent(r, std::fabs(x), k)) return false;
  m = x / std::pow(r, (double)k);
  return true;
}
double transfinvdbl(double r, double m, int k) { return std::pow(r, (double)k) * m; }

bool transfocplx(double r, const complexe& z, complexe& m, int& k) {
  // Both parts share one exponent, taken from |re| + |im|, so a single power of eps carries the
  // whole number.
  if (!exponent(r, std::fabs(z.re) + std::fabs(z.im), k)) return false;
  const double p = std::pow(r, (double)k);
  m = complexe{z.re / p, z.im / p};
  return true;
}
complexe transfinvcplx(double r, const complexe& z, int k) {
  const double p = std::pow(r, (double)k);
  return complexe{z.re * p, z.im * p};
}

bool transfo_quad(double r, const double* x, double& m, int& k) { return transfodbl(r, *x, m, k); }
double transfinv_quad(double r, double m, int k) { return transfinvdbl(r, m, k); }

bool transfo_zquad(double r, const zquad* z, zquad& m, int& k) {
  complexe c{z->re, z->im}, n;
  if (!transfocplx(r, c, n, k)) return false;
  m = zquad{n.re, n.im};
  return true;
}
zquad transfinv_zquad(double r, const zquad& z, int k) {
  const complexe c = transfinvcplx(r, complexe{z.re, z.im}, k);
  return zquad{c.re, c.im};
}

coef ajtrcstan(t_cctx* ctx, int a, coef c) {
  const double r = ctx->getTrcoef();
  t_variable* eps = ctx->getVareps();
  int k = 0;
  switch (c.flag) {
    case BH_ZERO: case BH_HOMOG: case BH_HDAL: return c;
    case BH_DBL: {
      double m;
      // With k = 0 the number is already in (r, 1] and stays plain, as 0.5 does for r = 0.1; no
      // eps^0 is built.
      if (!transfodbl(r, dblref(c), m, k) || k == 0) return c;
      return monomial(eps, a, k, doublcoef(m));
    }
    case BH_ZDBL: {
      complexe m;
      if (!transfocplx(r, zdblref(c), m, k) || k == 0) return c;
      coef n = coef_zero();
      memcpy(n.data, &m, sizeof m);
      n.flag = BH_ZDBL;
      return monomial(eps, a, k, n);
    }
    case BH_QUAD: {
      double m;
      if (!transfo_quad(r, quadptr(c), m, k) || k == 0) return c;
      // The mantissa is already in m, so the old value can go before the new one is made.
      annulcoef(&c);
      return monomial(eps, a, k, quadstack2coef(m));
    }
    case BH_ZQUAD: {
      zquad m;
      if (!transfo_zquad(r, zquadptr(c), m, k) || k == 0) return c;
      annulcoef(&c);
      return monomial(eps, a, k, zquadstack2coef(m));
    }
    default: return coef_rec(c).ajtrcstan(ctx, a, &c);
  }
}

coef poly_ajtrcstan_coef(t_cctx* ctx, int a, coef* c) {
  // Each coefficient is consumed and replaced in place. A monomial in eps now sits below this
  // variable whatever the order in force says, so the result needs ordoncoef before other use:
  // with r = 0.1, 0.05*x becomes (0.5*eps)*x.
  for (terme* t = coef2poly(*c).getrootterm(); t; t = t->next) t->c = ajtrcstan(ctx, a, t->c);
  return *c;
}

coef polp_ajtrcstan_coef(t_cctx* ctx, int a, coef* c) {
  polplein& p = coef2polp(*c);
  for (int i = 0; i < p.getlen(); ++i) p.cells[i] = ajtrcstan(ctx, a, p.cells[i]);
  return *c;
}

coef ajtrcst(t_cctx* ctx, coef c) {
  switch (c.flag) {
    case BH_ZERO: case BH_HOMOG: case BH_HDAL: return c;
    case BH_POLY:
    case BH_POLP: {
      t_variable* v = c.flag == BH_POLY ? coef2poly(c).getvar() : coef2polp(c).var;
      // A polynomial whose main variable is eps is left alone, so its mantissas do not receive a
      // second power of eps.
      if (v == ctx->getVareps()) return c;
      c = c.flag == BH_POLY ? poly_ajtrcstan_coef(ctx, BH_POLY, &c) : polp_ajtrcstan_coef(ctx, BH_POLP, &c);
      if (c.flag == BH_POLY) coef2poly(c).resettotalterm();
      else coef2polp(c).totalterm = 0;
      return ordoncoef(ctx, c);
    }
    default: return coef_rec(c).ajtrcst(ctx, &c);
  }
}

coef sptrcstan(t_cctx* ctx, coef c) {
  t_variable* eps = ctx->getVareps();
  const double r = ctx->getTrcoef();
  if (c.flag == BH_POLY) {
    polynome& p = coef2poly(c);
    if (p.getvar() == eps) {
      coef sum = coef_zero();
      for (terme* t = p.getrootterm(); t;) {
        // The successor is read before the node is freed. The sum consumes the coefficient, so
        // only the node is left to free.
        terme* n = t->next;
        scale(r, t->c, t->deg);
        sum = zlk_addcoef(ctx, sum, 0, t->c, 0);
        polynome_allocator_t::free(t);
        t = n;
      }
      return sum;
    }
    for (terme* t = p.getrootterm(); t; t = t->next) {
      t->c = sptrcstan(ctx, t->c);
      // A high power can underflow, as 0.1^400 does, leaving a double 0.0, which is not the zero
      // kind; it is marked as zero for supzero_poly to remove.
      if (iszerodbl(t->c)) coef_setzero(t->c);
    }
    p.resettotalterm();
    supzero_poly(c);
    return c;
  }
  if (c.flag == BH_POLP) {
    polplein& p = coef2polp(c);
    if (p.var == eps) {
      coef sum = coef_zero();
      for (int i = 0; i < p.getlen(); ++i) {
        if (zlk_iszero(p.cells[i])) continue;
        // Cell i holds degree degreemin + i: with degreemin = -2, cell 0 is multiplied by r^-2.
        scale(r, p.cells[i], p.degreemin + i);
        sum = zlk_addcoef(ctx, sum, 0, p.cells[i], 0);
        // The sum has consumed this coefficient; clearing the cell keeps effpolp from meeting it
        // again.
        coef_setzero(p.cells[i]);
      }
      effpolp(p);
      return sum;
    }
    for (int i = 0; i < p.getlen(); ++i) {
      p.cells[i] = sptrcstan(ctx, p.cells[i]);
      if (iszerodbl(p.cells[i])) coef_setzero(p.cells[i]);
    }
    p.totalterm = 0;
    return supzero(c);
  }
  return coef_rec(c).sptrcstan(ctx, &c);
}

coef sptrcst(t_cctx* ctx, coef c) {
  t_cctx local;
  // The reordering is made on a local context, which sptrcstan also reads eps and r from, so the
  // copy has to come first.
  local.pushandcopyLocalCctx(ctx);
  local.reorder_init(true);
  int pos = t_ordre::last;
  local.reorder(ctx->getVareps(), pos, false);
  // With eps last, its coefficients are numbers, which scale can multiply; under another order
  // they could be polynomials, which scale leaves untouched.
  c = ordoncoef(&local, c);
  c = sptrcstan(&local, c);
  local.popLocalCctx();
  return c;
}

// A number that is a whole operand is never rewritten.
coef ajtrcstan_coefnum(t_cctx*, int, coef* c) { return *c; }
coef ajtrcst_coefnum(t_cctx*, coef* c) { return *c; }

namespace {
void eps_numbercells(int a, t_coefnum_nature) {
  t_coef_vtable& r = coef_kindrec(a);
  // ajtrcstan treats the four floating kinds itself and reaches this entry only for other numbers,
  // while ajtrcst comes to its own entry for a floating number too.
  r.ajtrcstan = ajtrcstan_coefnum;
  r.ajtrcst = ajtrcst_coefnum;
}
}  // namespace

void epsrewrite_register() { coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .number = eps_numbercells}); }
