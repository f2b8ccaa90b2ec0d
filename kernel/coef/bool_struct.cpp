// Equality and order of coefficients. Equality is symmetric: zero meets a quad
// or an interval by value in both orders (those kinds keep their kind when they
// hold 0), and an interval equals zero only when it is [0, 0].
#include "coef/bool_struct.h"
#include <cstring>
#include "coef/coefvtable.h"
#include "runtime/zlk_error.h"

int egal_t_coef_default(coef const*, coef const*) { return 0; }

int egal_t_complexe(complexe a, complexe b) { return a.re == b.re && a.im == b.im; }

namespace {
using t_cmpfn = int (*)(coef const*, coef const*);
int cell(t_cmpfn const* row, const coef& a, const coef& b) {
  return row[(unsigned char)b.flag](&a, &b);
}
int cmpeq_cell(const coef& a, const coef& b) { return cell(coef_rec(a).cmpeq, a, b); }

template <class I>
bool interval_eq(const I* x, const I* y) { return x->inf == y->inf && x->sup == y->sup; }
template <class I>
bool interval_is0(const I* x) { return x->inf == 0.0 && x->sup == 0.0; }

// A quad, complex quad or interval of any form that holds exactly 0.
bool heldzero(const coef& c) {
  switch (c.flag) {
    case BH_QUAD: return *coef_ptr<double*>(c) == 0.0;
    case BH_ZQUAD: {
      const zquad* z = coef_ptr<zquad*>(c);
      return z->re == 0.0 && z->im == 0.0;
    }
    case BH_INTDBL: return interval_is0(coef_ptr<t_dbiasinterval*>(c));
    case BH_INTQUAD: return interval_is0(coef_ptr<t_ldbiasinterval*>(c));
    case BH_ZINTDBL: {
      const t_dcbiasinterval* z = coef_ptr<t_dcbiasinterval*>(c);
      return interval_is0(&z->re) && interval_is0(&z->im);
    }
    case BH_ZINTQUAD: {
      const t_ldcbiasinterval* z = coef_ptr<t_ldcbiasinterval*>(c);
      return interval_is0(&z->re) && interval_is0(&z->im);
    }
    default: return false;
  }
}
bool isquadorinterval(int k) { return k >= BH_QUAD && k <= BH_ZINTQUAD; }

int egal_t_blockvars(t_variable* const* v, t_variable* const* w, int n) {
  for (int i = 0; i < n; ++i)
    if (v[i] != w[i]) return 0;
  return 1;
}
}  // namespace

int egal_t_Hcoef(Hcoef const* x, Hcoef const* y) {
  if (x->compact != y->compact) return 0;
  switch (x->compact) {
    case eBHTypeCompact_NO: break;
    case eBHTypeCompact_SHORTINDICE:
      if (std::memcmp(x->index, y->index, 2 * (size_t)x->count) != 0) return 0;
      break;
    case eBHTypeCompact_INDICE:
      if (std::memcmp(x->index, y->index, 4 * (size_t)x->count) != 0) return 0;
      break;
    default: zlk_iceerror(1023, "egal_t_Hcoef");
  }
  if (x->kind != y->kind) return 0;
  if (x->kind == BH_ZERO) return 1;
  return coef_kindrec(x->kind).Hcoef_cmp_egal[(unsigned char)y->kind](x, y);
}

int egal_t_listbh(Hterme const* s, Hterme const* t) {
  if (!s || !t) return s == t;
  if (s->degmin != t->degmin || s->degmax != t->degmax) return 0;
  int r = 1;
  for (int i = 0; i < s->getlen() && r; ++i) r = egal_t_Hcoef(&s->tab[i], &t->tab[i]);
  return r;
}

int egal_t_homog(Hpoly p, Hpoly q) {
  if (p.nvar != q.nvar || !egal_t_blockvars(p.var, q.var, p.nvar)) return 0;
  return egal_t_listbh(p.serie, q.serie);
}

int egal_t_hdal(HDALcoef p, HDALcoef q) {
  if (p.parity != q.parity || p.altsum != q.altsum) return 0;
  if (p.nvar != q.nvar || !egal_t_blockvars(p.var, q.var, p.nvar)) return 0;
  return egal_t_listbh(p.serie, q.serie);
}

int egal_t_coef(coef a, coef b) {
  const int ka = a.flag, kb = b.flag;
  if (ka == kb) {
    switch (ka) {
      case BH_ZDBL: return egal_t_complexe(coef2type<complexe>(a), coef2type<complexe>(b));
      case BH_HOMOG: return egal_t_homog(coef2type<Hpoly>(a), coef2type<Hpoly>(b));
      case BH_HDAL: return egal_t_hdal(coef2type<HDALcoef>(a), coef2type<HDALcoef>(b));
      case BH_QUAD: return *coef_ptr<double*>(a) == *coef_ptr<double*>(b);
      case BH_ZQUAD: {
        const zquad *x = coef_ptr<zquad*>(a), *y = coef_ptr<zquad*>(b);
        return x->re == y->re && x->im == y->im;
      }
      case BH_INTDBL: return interval_eq(coef_ptr<t_dbiasinterval*>(a), coef_ptr<t_dbiasinterval*>(b));
      case BH_INTQUAD: return interval_eq(coef_ptr<t_ldbiasinterval*>(a), coef_ptr<t_ldbiasinterval*>(b));
      case BH_ZINTDBL: {
        const t_dcbiasinterval *x = coef_ptr<t_dcbiasinterval*>(a), *y = coef_ptr<t_dcbiasinterval*>(b);
        return interval_eq(&x->re, &y->re) && interval_eq(&x->im, &y->im);
      }
      case BH_ZINTQUAD: {
        const t_ldcbiasinterval *x = coef_ptr<t_ldcbiasinterval*>(a), *y = coef_ptr<t_ldcbiasinterval*>(b);
        return interval_eq(&x->re, &y->re) && interval_eq(&x->im, &y->im);
      }
      case BH_DIVISOR: {
        const divisor &x = coef2type<divisor>(a), &y = coef2type<divisor>(b);
        return egal_t_coef(x.numden[0], y.numden[0]) && egal_t_coef(x.numden[1], y.numden[1]);
      }
      default: return cmpeq_cell(a, b);
    }
  }
  const bool wide = kb > BH_FOURIER || kb < 0;  // kinds from 17 on, and the negative ones
  switch (ka) {
    case BH_ZERO:
      if (isquadorinterval(kb)) return heldzero(b);
      if (kb == BH_DBL) return coef2type<double>(b) == 0.0;
      if (kb == BH_RAT) return coef2type<rationnel>(b).num == 0;
      return coef_rec(b).isreal(&b) && coef_rec(b).coef2dbl(&b) == 0.0;
    case BH_DBL:
      if (kb == BH_ZERO) return coef2type<double>(a) == 0.0;
      return (kb == BH_RAT || wide) ? cmpeq_cell(a, b) : 0;
    case BH_ZDBL:
    case BH_ZRAT:
      return (kb == BH_ZDBL || kb == BH_ZRAT || wide) ? cmpeq_cell(a, b) : 0;
    case BH_RAT: return (kb == BH_DBL || wide) ? cmpeq_cell(a, b) : 0;
    case BH_QUAD:
    case BH_ZQUAD:
    case BH_INTDBL:
    case BH_ZINTDBL:
    case BH_INTQUAD:
    case BH_ZINTQUAD:
      return kb == BH_ZERO ? heldzero(a) : 0;
    // a fraction over 1 equals its numerator: the fraction's own cell says
    case BH_DIVISOR: return cmpeq_cell(a, b);
    case BH_HOMOG:
    case BH_HDAL:
    case BH_FOURIER:
      return 0;
    default: return cmpeq_cell(a, b);
  }
}

int egal_t_coef_1(coef x) {
  switch (x.flag) {
    case BH_DBL: return coef2type<double>(x) == 1.0;
    case BH_QUAD: return *coef_ptr<double*>(x) == 1.0;
    case BH_INTDBL: {
      const t_dbiasinterval* i = coef_ptr<t_dbiasinterval*>(x);
      return i->inf == 1.0 && i->sup == 1.0;
    }
    case BH_INTQUAD: {
      const t_ldbiasinterval* i = coef_ptr<t_ldbiasinterval*>(x);
      return i->inf == 1.0 && i->sup == 1.0;
    }
    default: return coef_rec(x).cmp_egal_1(&x);
  }
}

namespace {
// Zero counts as 0.0; a double or a quad is its value.
bool realvalue(const coef& c, double& v) {
  switch (c.flag) {
    case BH_ZERO: v = 0.0; return true;
    case BH_DBL: v = coef2type<double>(c); return true;
    case BH_QUAD: v = *coef_ptr<double*>(c); return true;
    default: return false;
  }
}

using t_cmprow = t_cmpfn[ZLK_COEF_NKIND];
template <class R>
int order(t_cmprow t_coef_vtable::*row, coef a, coef b, R rel) {
  double x, y;
  // doubles and quads among themselves and with zero answer directly; a
  // double meets a quad only through the table (they are never compared)
  const bool same = a.flag == b.flag || a.flag == BH_ZERO || b.flag == BH_ZERO;
  if (same && realvalue(a, x) && realvalue(b, y)) return rel(x, y);
  return cell(coef_rec(a).*row, a, b);
}
}  // namespace

int inf_coef(coef a, coef b) { return order(&t_coef_vtable::cmplt, a, b, [](double x, double y) { return x < y; }); }
int inf_egal_coef(coef a, coef b) { return order(&t_coef_vtable::cmple, a, b, [](double x, double y) { return x <= y; }); }
int sup_coef(coef a, coef b) { return order(&t_coef_vtable::cmpgt, a, b, [](double x, double y) { return x > y; }); }
int sup_egal_coef(coef a, coef b) { return order(&t_coef_vtable::cmpge, a, b, [](double x, double y) { return x >= y; }); }
