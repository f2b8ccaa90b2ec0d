// The fraction kind's entries of the coefficient operation table: most apply
// the entry of the parts' own kinds to the numerator and the denominator.
#include <utility>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/clean.h"
#include "coef/bool_struct.h"
#include "coef/coefvtable.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/fractions/cdiv_simplify.h"
#include "series/trunc/epsrewrite.h"
#include "series/kinds/foreach_cmtab.h"
#include "series/fractions/fraction.h"
#include "series/fractions/fraction_detail.h"
#include "series/recpoly/ordoncoef.h"
#include "series/arith/polparith.h"
#include "series/recpoly/polplein.h"
#include "series/arith/polyarith.h"
#include "series/kinds/kinds.h"

coef cdiv_der_partielle_rec_coef(t_cctx* ctx, coef* c, int keep, t_variable* x);
void cdiv_der_partielle_varang_coef(coef* c, t_variable* x, t_variable* first, coef* f);
coef cdiv_integcoef_explivar(coef* c, t_variable* x, int homog);
coef cdiv_multrmon_refuse(t_cctx*, coef*, int, coef*, int, troncmon const*, int);

namespace {
divisor& F(coef* c) { return coef2div(*c); }
const divisor& F(const coef* c) { return coef2div(*c); }

coef copy(coef c) {
  coef2div(c) = cdiv_copy(coef2div(c));
  return c;
}
void release(coef* c) { cdiv_deleteall(F(c)); }
void stat(coef const* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  cdiv_stat(F(c), n1, n2, n3, bytes);
}
unsigned int countcoef(coef const* c) { return coeffs_count(&cdiv_num(F(c))); }
coef power(t_cctx* ctx, coef* x, int keep, unsigned int n) {
  coef r = cdiv_powerpos(ctx, F(x), keep, n);
  if (!keep) coef_setzero(*x);
  return r;
}
coef conj(t_cctx* ctx, coef* c, int keep) {
  coef r = cdiv_conj(ctx, F(c), keep);
  if (!keep) coef_setzero(*c);
  return r;
}
// Both parts put in the context's order, in place.
// Each part is handed to the rebuild, which frees it when memory is refused
// (error 436); the fraction goes then, as every kind's entry frees c.
coef ord(coef* c) {
  t_cctx* x = t_cctx::getLocalCctx();
  try {
    cdiv_num(F(c)) = ordonneran(x, handcoef(&cdiv_num(F(c)), 1));
    cdiv_den(F(c)) = ordonneran(x, handcoef(&cdiv_den(F(c)), 1));
  } catch (...) {
    annulcoef(c);
    throw;
  }
  return *c;
}
// (the numerator's form goes when the denominator's is refused, error 436)
template <coef (*FORM)(const coef&)>
coef form(coef c) {
  t_coef_owned n(FORM(cdiv_num(F(&c))));
  coef d = FORM(cdiv_den(F(&c)));
  return cdiv_coef(cdiv_creefromnumden(n.take(), 0, d, 0));
}
template <int M>
void convertmodenum(coef* c) {
  modenum_convert((t_eModeNum)M, &cdiv_num(F(c)));
  modenum_convert((t_eModeNum)M, &cdiv_den(F(c)));
}
template <int M>
coef convertmodenumcopy(coef c) {
  t_coef_owned n(modenum_convertcopy((t_eModeNum)M, cdiv_num(F(&c))));
  coef d = modenum_convertcopy((t_eModeNum)M, cdiv_den(F(&c)));
  return cdiv_coef(cdiv_creefromnumden(n.take(), 0, d, 0));
}
template <int... M>
void setconvertmodenum(t_coef_vtable& r, std::integer_sequence<int, M...>) {
  ((r.convertmodenum[M] = convertmodenum<M>, r.convertmodenumcopy[M] = convertmodenumcopy<M>), ...);
}

void creedescript(t_cctx* ctx, coef* c, list_variable** a, list_variable** b, int32_t* n, int f) {
  coef& e = cdiv_den(F(c));
  coef& m = cdiv_num(F(c));
  coef_rec(e).creedescript(ctx, &e, a, b, n, f);
  coef_rec(m).creedescript(ctx, &m, a, b, n, f);
}
void substvar(t_cctx* ctx, coef* c, couple const* l) {
  coef& m = cdiv_num(F(c));
  coef& e = cdiv_den(F(c));
  coef_rec(m).substvar(ctx, &m, l);
  coef_rec(e).substvar(ctx, &e, l);
}
// keep in and out: in, non-zero when c is borrowed; out, 0 when c holds a
// new value of the caller's.
void modeconvert(coef* c, int& keep, int mode) {
  coef n = cdiv_num(F(c)), d = cdiv_den(F(c));
  int kn = keep, kd = keep;
  coef_rec(n).modeconvert(&n, kn, mode);
  coef_rec(d).modeconvert(&d, kd, mode);
  if (!keep) {
    cdiv_num(F(c)) = n;
    cdiv_den(F(c)) = d;
    return;
  }
  if (kn && kd) return;
  divisor r = cdiv_cree();
  cdiv_num(r) = kn ? copycoef(n) : n;
  cdiv_den(r) = kd ? copycoef(d) : d;
  *c = cdiv_coef(r);
  keep = 0;
}
bool puisminmax(t_cctx* ctx, coef const* c, t_variable const* v, int& lo, int& hi) {
  if (cdiv_denhasnvar(F(c), v, nullptr)) {
    zlk_runerror(ctx, 439, v->getDisplayName());
    return false;
  }
  const coef& n = cdiv_num(F(c));
  return coef_rec(n).puisminmax(ctx, &n, v, lo, hi);
}
int containcplx(coef const* c) {
  const coef &n = cdiv_num(F(c)), &d = cdiv_den(F(c));
  return coef_rec(n).containcplx(&n) || coef_rec(d).containcplx(&d) ? 1 : 0;
}
void getring(coef const* c, bool* kinds) {
  const coef &n = cdiv_num(F(c)), &d = cdiv_den(F(c));
  coef_rec(n).getring(&n, kinds);
  coef_rec(d).getring(&d, kinds);
}
unsigned long long multrmon_count(coef const* c, troncmon const* t, bool& out) {
  const coef& n = cdiv_num(F(c));
  return coef_rec(n).Pmultrmon_count(&n, t, out);
}
coef getnumer(coef const* c) { return cdiv_numer(F(c), 1); }
coef getdenom(coef const* c) { return cdiv_denom(F(c), 1); }
void gcd_allcoef(coef const* c, coef* g, bool& b) {
  const coef &n = cdiv_num(F(c)), &d = cdiv_den(F(c));
  if (!coef_rec(d).cmp_egal_1(&d)) return zlk_runerror(664);
  coef_rec(n).gcd_allcoef(&n, g, b);
}
// The eps rewriting reaches the numerator only: a truncated product keeps
// denominators whole, so a denominator may never hold the truncated eps.
coef ajtrcst_entry(t_cctx* ctx, coef* c) {
  divisor d = F(c);
  cdiv_num(d) = ajtrcst(ctx, cdiv_num(d));
  return *c;
}
coef ajtrcstan_entry(t_cctx* ctx, int a, coef* c) {
  divisor d = F(c);
  cdiv_num(d) = ajtrcstan(ctx, a, cdiv_num(d));
  return *c;
}
// The powers of eps folded back into the numerator (eps is the context's last
// variable); the fraction is normalised again, as folding may make its
// numerator a number or zero.
coef sptrcstan_entry(t_cctx* ctx, coef* c) {
  divisor d = F(c);
  coef n = sptrcstan(ctx, cdiv_num(d)), e = cdiv_den(d);
  cdiv_delete(d);
  coef_setzero(*c);
  return cdiv_creefromfrac(ctx, n, 0, e, 0);
}
// Only a fraction over 1 equals a value of another kind: its numerator.
int cmpeq_divother(coef const* a, coef const* b) {
  const coef &n = cdiv_num(F(a)), &d = cdiv_den(F(a));
  return coef_rec(d).cmp_egal_1(&d) && coef_rec(n).cmpeq[coef_col(*b)](&n, b) ? 1 : 0;
}
int cmpeq_otherdiv(coef const* a, coef const* b) { return cmpeq_divother(b, a); }
int cmpeq_divdiv(coef const* a, coef const* b) { return cdiv_cmp_egal(F(a), F(b)); }

// A fraction is cleaned and compared through its numerator and denominator.
void clean_eps(t_cctx* ctx, coef* c) {
  divisor& d = coef2type<divisor>(*c);
  clean_coef_eps(ctx, &d.numden[0]);
  clean_coef_eps(ctx, &d.numden[1]);
}
void clean_rateps(t_cctx* ctx, coef* c) {
  divisor& d = coef2type<divisor>(*c);
  d.numden[0] = clean_coef_rateps(ctx, d.numden[0]);
  d.numden[1] = clean_coef_rateps(ctx, d.numden[1]);
}
int egal(coef const* a, coef const* b) {
  const divisor &x = coef2type<divisor>(*a), &y = coef2type<divisor>(*b);
  return egal_t_coef(x.numden[0], y.numden[0]) && egal_t_coef(x.numden[1], y.numden[1]);
}

// Whether c has a level in a variable that is no fraction variable: a value
// substituted into a fraction variable may bring one into the numerator, and
// the session holds such a variable outside the fraction, not inside it.
bool holdsforeign(const coef& c) {
  switch (c.flag) {
    case BH_POLY: {
      const polynome& p = coef2poly(c);
      if (!coef_hasdiv(&p.getvar()->getcoef())) return true;
      for (const terme* t = p.getrootterm(); t; t = t->next)
        if (holdsforeign(t->c)) return true;
      return false;
    }
    case BH_POLP: {
      const polplein& p = coef2polp(c);
      if (!coef_hasdiv(&p.var->getcoef())) return true;
      for (int i = 0; i < p.getlen(); ++i)
        if (holdsforeign(p.cells[i])) return true;
      return false;
    }
    default: return false;
  }
}

// A substitution in a fraction: in both parts, put back in the order, then
// their quotient. A value that holds fractions (an expression in fraction
// variables) leaves parts that are written as the session writes them first,
// so that the quotient is the fractions' own division; a denominator then
// left with a level in a variable that is no fraction variable is divided as
// the polynomials the parts are, or refused by name when they are none.
template <class SUBST>
coef substituted(t_cctx* ctx, coef const* c, const char* word, SUBST part) {
  const divisor& d = F(c);
  coef den = coef_zero(), num = coef_zero();
  auto failed = [&]() {
    annulcoef(&num);
    annulcoef(&den);
    return coef_zero();
  };
  den = part(cdiv_den(d));
  if (zlk_errorflag()) return failed();
  num = part(cdiv_num(d));
  if (zlk_errorflag()) return failed();
  num = ordoncoef(ctx, num);
  den = ordoncoef(ctx, den);
  // a numerator that took such a variable over a denominator in fraction
  // variables alone: the session's division, which keeps the variable outside
  const bool foreign = holdsforeign(num) && !holdsforeign(den);
  if (!cdiv_holdsfraction(num) && !cdiv_holdsfraction(den) && !foreign) return cdiv_quotient(ctx, num, den);
  cdiv_sessionform(ctx, num);
  cdiv_sessionform(ctx, den);
  if (den.flag == BH_POLY || den.flag == BH_POLP) {
    coef n, e;
    if (cdiv_aspolynomial(ctx, num, n)) {
      if (cdiv_aspolynomial(ctx, den, e)) {
        failed();
        return cdiv_quotient(ctx, n, e);
      }
      annulcoef(&n);
    }
    cdiv_refuseforeign(ctx, word, den.flag == BH_POLY ? coef2poly(den).getvar() : coef2polp(den).var);
    return failed();
  }
  if (cdiv_iszero(den)) {
    zlk_runerror(ctx, 302);
    return failed();
  }
  return divcoef(ctx, num, 0, den, 0);
}
coef substser(t_cctx* ctx, coef const* c, t_variable const* x, coef const* v, t_variable const* w) {
  return substituted(ctx, c, "subst", [&](const coef& p) { return coef_rec(p).substser(ctx, &p, x, v, w); });
}
coef substpowser(t_cctx* ctx, coef const* c, t_variable* x, int a, t_variable* y, char keepsmall) {
  return substituted(ctx, c, "substpow", [&](const coef& p) {
    // a number holds no variable
    return coef_rec(p).idflag == IDF_CONSTANTE ? copycoef(p) : coef_rec(p).substpowser(ctx, &p, x, a, y, keepsmall);
  });
}

void fraction_own(t_coef_vtable& r) {
  r.substser = substser;
  r.substpowser = substpowser;
  r.copycoef = copy;
  r.deletecoef = release;
  r.foreach_cmtabanstat = stat;
  r.countcoef = countcoef;
  r.power_ui = power;
  r.conj = conj;
  r.real = pol_real_coef;
  r.imag = pol_imag_coef;
  r.ord = ord;
  r.creutoplein = form<polplein_todense>;
  r.pleintocreu = form<polplein_tosparse>;
  setconvertmodenum(r, std::make_integer_sequence<int, std::extent_v<decltype(t_coef_vtable::convertmodenum)>>{});
  r.creedescript = creedescript;
  r.substvar = substvar;
  r.modeconvert = modeconvert;
  r.puisminmax = puisminmax;
  r.containcplx = containcplx;
  r.getring = getring;
  r.Pmultrmon_count = multrmon_count;
  r.getnumer = getnumer;
  r.getdenom = getdenom;
  r.gcd_allcoef = gcd_allcoef;
  r.der_partielle_rec = cdiv_der_partielle_rec_coef;
  r.der_partielle_varang = cdiv_der_partielle_varang_coef;
  r.integcoef_explivar = cdiv_integcoef_explivar;
  r.foreach_cmtaban_root = cdiv_foreach_cmtaban_root;
  r.foreach_cmtaban = cdiv_foreach_cmtaban;
  r.ajtrcst = ajtrcst_entry;
  r.ajtrcstan = ajtrcstan_entry;
  r.sptrcstan = sptrcstan_entry;
  r.add[BH_DIVISOR] = cdiv_add;
  r.cmpeq[BH_DIVISOR] = cmpeq_divdiv;
  r.clean_eps = clean_eps;
  r.clean_rateps = clean_rateps;
  r.egal = egal;
}
void fraction_row(t_coef_vtable& r, int k) {
  r.mulnotr[k] = cdiv_mulnotr_divcoef;
  r.multr[k] = cdiv_multr_divcoef;
  r.division[k] = cdiv_div_cdiv_coef_coef;
  r.multrmon[k] = cdiv_multrmon_refuse;
  r.division_exact[k] = cdiv_division_exact;
  if (k != BH_DIVISOR) r.cmpeq[k] = cmpeq_divother;
}
void fraction_column(t_coef_vtable& r) {
  r.mulnotr[BH_DIVISOR] = cdiv_mulnotr_coefdiv;
  r.multr[BH_DIVISOR] = cdiv_multr_coefdiv;
  r.division[BH_DIVISOR] = cdiv_div_coef_cdiv_coef;
  r.multrmon[BH_DIVISOR] = cdiv_multrmon_refuse;
  r.division_exact[BH_DIVISOR] = cdiv_division_exact;
  r.cmpeq[BH_DIVISOR] = cmpeq_otherdiv;
}
// A number kind meets fractions in both directions; a fraction's Euclidean
// division by any kind.
void fraction_number(int a, t_coefnum_nature) {
  if (a == 0) return;  // the zero kind has cells of its own
  coef_vtable_meetnumber(a, BH_DIVISOR,
                         {.add = {cdiv_Padd_cstdiv, cdiv_Padd_divcst},
                          .mulnotr = {cdiv_mulnotr_cstdiv, cdiv_mulnotr_divcst},
                          .multr = {cdiv_multr_cstdiv, cdiv_multr_divcst},
                          .multrmon = {cdiv_multrmon_cstdiv, cdiv_multrmon_divcst},
                          .division = {cdiv_div_cstdiv, cdiv_div_divcst}});
  for (auto& cell : coef_kindrec(BH_DIVISOR).division_euclid) cell = cdiv_division_euclid;
  coef_kindrec(BH_DIVISOR).division_exact[a] = cdiv_division_exact;
  coef_kindrec(a).division_exact[BH_DIVISOR] = cdiv_division_exact;
}
}  // namespace

// After the number, polynomial, block and Fourier-block kinds: the pairs of
// those representations with fractions.
void coefdiv_vtable_init() {
  t_coef_vtable* t = g_zlk_coef_vtable;
  t_coef_vtable& r = t[BH_DIVISOR];
  r.name = "DIVISOR";
  for (int k : {BH_HOMOG, BH_HDAL, BH_FOURIER}) {
    r.add[k] = cdiv_Padd_divcst;
    t[k].add[BH_DIVISOR] = cdiv_Padd_cstdiv;
  }
  for (int k : {BH_HOMOG, BH_HDAL}) {
    r.multrmon[k] = cdiv_multrmon_divcst;
    t[k].multrmon[BH_DIVISOR] = cdiv_multrmon_cstdiv;
  }
  // added into the polynomial's degree-0 coefficient
  r.add[BH_POLP] = Paddconspolp;
  t[BH_POLP].add[BH_DIVISOR] = Paddpolpcons;
  r.add[BH_POLY] = Jaddcst_poly;
  t[BH_POLY].add[BH_DIVISOR] = Jaddpoly_cst;
  r.multrmon[BH_POLP] = cdiv_multrmon_divpolp;
  t[BH_POLP].multrmon[BH_DIVISOR] = cdiv_multrmon_polpdiv;
  r.multrmon[BH_DIVISOR] = cdiv_multrmon_divdiv;
}

void fraction_register() {
  coef_vtable_register_kindcells({.kind = BH_DIVISOR,
                                  .own = fraction_own,
                                  .row = fraction_row,
                                  .column = fraction_column,
                                  .number = fraction_number});
}
