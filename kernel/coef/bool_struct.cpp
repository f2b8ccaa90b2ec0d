// Equality and order of coefficients. Equality is symmetric: zero meets a quad
// or an interval by value in both orders (those kinds keep their kind when they
// hold 0), and an interval equals zero only when it is [0, 0].
#include "coef/bool_struct.h"
#include <cstring>
#include "coef/coefvtable.h"
#include "runtime/errors/errors.h"

int egal_t_coef_default(coef const*, coef const*) { return 0; }

int egal_t_complexe(complexe a, complexe b) { return a.re == b.re && a.im == b.im; }

namespace {
using t_cmpfn = int (*)(coef const*, coef const*);
// The flag is read as unsigned because a plain char may be signed: a stored -56 must select column
// 200, not an address before the row.
int cell(t_cmpfn const* row, const coef& a, const coef& b) {
  return row[(unsigned char)b.flag](&a, &b);
}
int cmpeq_cell(const coef& a, const coef& b) { return cell(coef_rec(a).cmpeq, a, b); }

// Compares the bounds themselves, not the sets' overlap: [1, 2] and [1, 3] differ.
template <class I>
bool interval_eq(const I* x, const I* y) { return x->inf == y->inf && x->sup == y->sup; }
// Containing zero is not enough: [-1, 1] is not zero.
template <class I>
bool interval_is0(const I* x) { return x->inf == 0.0 && x->sup == 0.0; }

// Variables compare by pointer and by position, so the same variables in another order count as
// different. Both arrays must hold at least n entries.
int egal_t_blockvars(t_variable* const* v, t_variable* const* w, int n) {
  for (int i = 0; i < n; ++i)
    if (v[i] != w[i]) return 0;
  return 1;
}
}  // namespace

int egal_t_coef_cell(coef const* a, coef const* b) { return cmpeq_cell(*a, *b); }
int egal_t_coef_one(coef const* c) { return coef_rec(*c).cmp_egal_1(c); }
// isreal comes first, so coef2dbl is called only on a value its kind reports as real.
bool coef_heldzero_value(coef const* c) { return coef_rec(*c).isreal(c) && coef_rec(*c).coef2dbl(c) == 0.0; }
bool coef_realvalue_none(coef const*, double*) { return false; }
// A kind number above 127 held in a signed char arrives negative, so k < 0 counts as wide too.
bool coef_egal_wide(int k) { return k > BH_FOURIER || k < 0; }

int egal_zdbl(coef const* a, coef const* b) { return egal_t_complexe(coef2type<complexe>(*a), coef2type<complexe>(*b)); }
int egal_quad(coef const* a, coef const* b) { return *coef_ptr<double*>(*a) == *coef_ptr<double*>(*b); }
int egal_zquad(coef const* a, coef const* b) {
  const zquad *x = coef_ptr<zquad*>(*a), *y = coef_ptr<zquad*>(*b);
  return x->re == y->re && x->im == y->im;
}
template <class I>
int egal_interval(coef const* a, coef const* b) { return interval_eq(coef_ptr<I*>(*a), coef_ptr<I*>(*b)); }
template <class Z>
int egal_zinterval(coef const* a, coef const* b) {
  const Z *x = coef_ptr<Z*>(*a), *y = coef_ptr<Z*>(*b);
  return interval_eq(&x->re, &y->re) && interval_eq(&x->im, &y->im);
}
template int egal_interval<t_dbiasinterval>(coef const*, coef const*);
template int egal_interval<t_ldbiasinterval>(coef const*, coef const*);
template int egal_zinterval<t_dcbiasinterval>(coef const*, coef const*);
template int egal_zinterval<t_ldcbiasinterval>(coef const*, coef const*);

bool heldzero_dbl(coef const* c) { return coef2type<double>(*c) == 0.0; }
bool heldzero_rat(coef const* c) { return coef2type<rationnel>(*c).num == 0; }
bool heldzero_quad(coef const* c) { return *coef_ptr<double*>(*c) == 0.0; }
bool heldzero_zquad(coef const* c) {
  const zquad* z = coef_ptr<zquad*>(*c);
  return z->re == 0.0 && z->im == 0.0;
}
template <class I>
bool heldzero_interval(coef const* c) { return interval_is0(coef_ptr<I*>(*c)); }
template <class Z>
bool heldzero_zinterval(coef const* c) {
  const Z* z = coef_ptr<Z*>(*c);
  return interval_is0(&z->re) && interval_is0(&z->im);
}
template bool heldzero_interval<t_dbiasinterval>(coef const*);
template bool heldzero_interval<t_ldbiasinterval>(coef const*);
template bool heldzero_zinterval<t_dcbiasinterval>(coef const*);
template bool heldzero_zinterval<t_ldcbiasinterval>(coef const*);

// The zero operand carries no value to read, so the question goes to b's record.
// egal_other_heldzero asks the same of a when zero stands on the right, which keeps the two orders
// in agreement.
int egal_other_zero(coef const*, coef const* b) { return coef_rec(*b).heldzero(b); }
int egal_other_dbl(coef const* a, coef const* b) {
  if (b->flag == BH_ZERO) return coef2type<double>(*a) == 0.0;
  // A double and a rational meet by value, as 0.5 and 1/2 do, through the table. A kind outside
  // this test gets 0 without either value being compared.
  return (b->flag == BH_RAT || coef_egal_wide(b->flag)) ? cmpeq_cell(*a, *b) : 0;
}
int egal_other_rat(coef const* a, coef const* b) {
  return (b->flag == BH_DBL || coef_egal_wide(b->flag)) ? cmpeq_cell(*a, *b) : 0;
}
int egal_other_zdblzrat(coef const* a, coef const* b) {
  return (b->flag == BH_ZDBL || b->flag == BH_ZRAT || coef_egal_wide(b->flag)) ? cmpeq_cell(*a, *b) : 0;
}
int egal_other_heldzero(coef const* a, coef const* b) { return b->flag == BH_ZERO ? coef_rec(*a).heldzero(a) : 0; }

int egal1_dbl(coef const* c) { return coef2type<double>(*c) == 1.0; }
int egal1_quad(coef const* c) { return *coef_ptr<double*>(*c) == 1.0; }
// Both bounds must be 1: [0.5, 1.5] contains 1 but does not equal it.
template <class I>
int egal1_interval(coef const* c) {
  const I* i = coef_ptr<I*>(*c);
  return i->inf == 1.0 && i->sup == 1.0;
}
template int egal1_interval<t_dbiasinterval>(coef const*);
template int egal1_interval<t_ldbiasinterval>(coef const*);

// The comma stores *v first and then yields true. Callers may read *v only after true;
// coef_realvalue_none returns false and leaves it unset.
bool realvalue_zero(coef const*, double* v) { return *v = 0.0, true; }
bool realvalue_dbl(coef const* c, double* v) { return *v = coef2type<double>(*c), true; }
bool realvalue_quad(coef const* c, double* v) { return *v = *coef_ptr<double*>(*c), true; }

// Storage counts as part of equality: blocks with different compact modes are unequal even if they
// stand for the same terms. The index arrays are compared before the elements, since equal
// elements at other positions make another block.
int egal_t_Hcoef(Hcoef const* x, Hcoef const* y) {
  if (x->compact != y->compact) return 0;
  switch (x->compact) {
    case eBHTypeCompact_NO: break;
    case eBHTypeCompact_SHORTINDICE:
      // Short indices take 2 bytes and the long ones below 4, so count = 3 compares 6 or 12 bytes.
      // The cast to size_t comes before the product, which keeps a large count from overflowing
      // int.
      if (std::memcmp(x->index, y->index, 2 * (size_t)x->count) != 0) return 0;
      break;
    case eBHTypeCompact_INDICE:
      if (std::memcmp(x->index, y->index, 4 * (size_t)x->count) != 0) return 0;
      break;
    default: zlk_iceerror(1023, "egal_t_Hcoef");
  }
  if (x->kind != y->kind) return 0;
  // Two blocks of the zero kind have no elements left to compare.
  if (x->kind == BH_ZERO) return 1;
  return coef_kindrec(x->kind).Hcoef_cmp_egal[(unsigned char)y->kind](x, y);
}

// Two null series are equal, and a null one differs from a non-null one. The degree bounds must
// agree before the loop, because s's length also drives the walk through t's blocks. The loop
// stops at the first pair that differs.
int egal_t_listbh(Hterme const* s, Hterme const* t) {
  if (!s || !t) return s == t;
  if (s->degmin != t->degmin || s->degmax != t->degmax) return 0;
  int r = 1;
  for (int i = 0; i < s->getlen() && r; ++i) r = egal_t_Hcoef(&s->tab[i], &t->tab[i]);
  return r;
}

// nvar is compared first, so the variable arrays are walked only when they have the same length.
int egal_t_homog(Hpoly p, Hpoly q) {
  if (p.nvar != q.nvar || !egal_t_blockvars(p.var, q.var, p.nvar)) return 0;
  return egal_t_listbh(p.serie, q.serie);
}

// Parity and altsum belong to the value: identical variables and terms with another parity are
// still unequal.
int egal_t_hdal(HDALcoef p, HDALcoef q) {
  if (p.parity != q.parity || p.altsum != q.altsum) return 0;
  if (p.nvar != q.nvar || !egal_t_blockvars(p.var, q.var, p.nvar)) return 0;
  return egal_t_listbh(p.serie, q.serie);
}

// Only a's record is consulted, so for two different kinds the symmetry of equality rests on their
// egal_other cells agreeing.
int egal_t_coef(coef a, coef b) {
  const t_coef_vtable& r = coef_rec(a);
  return a.flag == b.flag ? r.egal(&a, &b) : r.egal_other(&a, &b);
}

int egal_t_coef_1(coef x) { return coef_rec(x).egal_1(&x); }

namespace {
using t_cmprow = t_cmpfn[ZLK_COEF_NKIND];
// row and rel must state the same relation, since either may give the answer. Zero against the
// double 2.5 sets x = 0 and y = 2.5 and applies rel. If one of the kinds has no realvalue, the &&
// fails and the cell of the chosen row decides.
template <class R>
int order(t_cmprow t_coef_vtable::*row, coef a, coef b, R rel) {
  double x, y;
  // doubles and quads among themselves and with zero answer directly; a
  // double meets a quad only through the table (they are never compared)
  const bool same = a.flag == b.flag || a.flag == BH_ZERO || b.flag == BH_ZERO;
  if (same && coef_rec(a).realvalue(&a, &x) && coef_rec(b).realvalue(&b, &y)) return rel(x, y);
  return cell(coef_rec(a).*row, a, b);
}
}  // namespace

// In these four functions a NaN double gives 0 on the direct route, so "not less" must not be read
// as "greater or equal".
int inf_coef(coef a, coef b) { return order(&t_coef_vtable::cmplt, a, b, [](double x, double y) { return x < y; }); }
int inf_egal_coef(coef a, coef b) { return order(&t_coef_vtable::cmple, a, b, [](double x, double y) { return x <= y; }); }
int sup_coef(coef a, coef b) { return order(&t_coef_vtable::cmpgt, a, b, [](double x, double y) { return x > y; }); }
int sup_egal_coef(coef a, coef b) { return order(&t_coef_vtable::cmpge, a, b, [](double x, double y) { return x >= y; }); }
