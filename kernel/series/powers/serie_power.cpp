// Powers of coefficients: square-and-multiply for the small non-negative
// integers, the numbers' own powers, and J.C.P. Miller's recurrence on the
// dense recursive form for every other real exponent of a series. A complex
// or series exponent goes through exp(expo * log(base)).
#include "series/powers/serie_power.h"
#include "series/fractions/fraction.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>
#include "coef/coef_cctxsettings.h"
#include "coef/coef_reptypes.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numbers/common/common.h"
#include "numbers/machine/machine.h"
#include "numbers/functions/functions.h"
#include "numbers/complex/complex.h"
#include "numbers/mp/mp.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/recpoly/ordoncoef.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/powers/polypow_exact.h"
#include "series/powers/power_size.h"
#include "series/calculus/series_calculus.h"
#include "series/powers/serie_flatrecur.h"
#include "series/powers/powers.h"
#include "series/trunc/troncwork.h"
#include "series/recpoly/exponents.h"
#include "runtime/containers/containers.h"
#include "runtime/records/records.h"
#include "runtime/hooks/hooks.h"
#include "series/trunc/troncature.h"
#include "series/trunc/troncunit.h"
#include "series/trunc/troncwork.h"
#include "series/arith/polparith.h"
#include "series/arith/polyarith.h"

namespace {
// x^n by squaring; x is consumed. A small exact polynomial, untruncated,
// takes the power's recurrence instead, on the operand the first product
// would have seen (in the context's form and numbers); so does, in the
// double mode, one whose terms but the constant one are of degree 1
coef power_by_squaring(coef x, unsigned int n) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  // a numeric polynomial raises by its own entry, within the truncation, once
  // in the context's representation (a leaf kept from another mode is not)
  if (coefkind_isnumpoly((unsigned char)x.flag)) {
    int keep = 0;
    mode_convert(ctx, &x, 0, 0, &keep);
    if (coefkind_isnumpoly((unsigned char)x.flag)) return coef_rec(x).power_ui(ctx, &x, 0, n);
  }
  // (the squarings start from the context's 1: only an exact 1 keeps the
  // numbers exact; made on first use, it may be refused while x is held)
  int one;
  try {
    one = ctx->get1()->flag;
  } catch (...) {
    annulcoef(&x);
    throw;
  }
  if (n >= 2 && x.flag == BH_POLY && !coef_cctx_getTronc(ctx) && (one == BH_INTMP || one == BH_DBL)) {
    coef y = x;
    int keep = 1;
    coef r;
    bool done;
    try {
      mode_convert(ctx, &y, 0, 0, &keep);
      done = one == BH_INTMP ? zlk_polypow_exact(ctx, &r, y, n, coef_cctx_couldbeparallel(ctx))
                             : zlk_polypow_double(ctx, &r, y, n);
    } catch (...) {
      // the operand is read, never taken: it goes with the refused power
      if (!keep) annulcoef(&y);
      annulcoef(&x);
      throw;
    }
    if (!keep) annulcoef(&y);
    if (done) {
      annulcoef(&x);
      return r;
    }
  }
  // the square and the power so far are held between the products, so that
  // a product refused its memory (error 436) leaves nothing behind; under a
  // truncation that the products' own cuts would make lossy (a negative
  // budget, negative powers), the products are made under grown budgets and
  // the power cut once
  t_coef_owned square(x);
  std::optional<t_troncloose> loose;
  if (coef_cctx_getTronc(ctx) && !coef_cctx_isTruncatedVariableEps(ctx)) loose.emplace(ctx, square.get(), n);
  t_coef_owned r(copycoef(*ctx->get1()));
  while (n) {
    if (n & 1) r.reset(zlk_mulcoef(r.take(), 0, square.get(), 1));
    n >>= 1;
    if (n) square.reset(zlk_mulcoef(square.get(), 1, square.get(), 1));
  }
  coef p = r.take();
  if (loose && loose->active()) {
    t_coef_owned held(p);
    loose->cut(held.get());
    p = held.take();
  }
  return p;
}

// Lowest and highest exponent of any variable in c (0 and 0 for a number);
// those of the variables a truncation bounds go to tlo and thi.
void exponent_range(t_cctx* ctx, const coef& c, int64_t& lo, int64_t& hi, int64_t& tlo, int64_t& thi) {
  auto see = [&](const t_variable* v, int64_t d) {
    const bool truncated = coef_cctx_getTronc(ctx) && ctx->isTruncatedVariable(v);
    int64_t& l = truncated ? tlo : lo;
    int64_t& h = truncated ? thi : hi;
    l = std::min(l, d);
    h = std::max(h, d);
  };
  if (c.flag == BH_POLY) {
    const polynome& p = coef2poly(c);
    for (const terme* t = p.getrootterm(); t; t = t->next) {
      see(p.getvar(), t->deg);
      exponent_range(ctx, t->c, lo, hi, tlo, thi);
    }
  } else if (c.flag == BH_POLP) {
    const polplein& p = coef2polp(c);
    for (int d : zlk_degrees(p.degreemin, p.degreemax)) {
      const coef& x = *p.getcoef(d);
      if (zlk_iszero(x)) continue;
      see(p.var, d);
      exponent_range(ctx, x, lo, hi, tlo, thi);
    }
  }
}

t_power_blocks_fit_fn s_blocksfit = nullptr;
ZLK_HOOKSLOT("zlk_serie_setpower_blocksfit", s_blocksfit);

// Every exponent of x^n lies between n times x's extreme exponents: out of the
// 32-bit range the power is refused before any product is made. A truncated
// variable of no negative exponent keeps at most its budget, whatever n (each
// product drops the rest). So is the power of blocks whose tables of the
// result's degree cannot be had.
bool power_exponents_fit(const coef& x, unsigned int n) {
  if (n > 1 && s_blocksfit && zlk_coef_treeholds(x, BH_HOMOG) && !s_blocksfit(x, n)) return false;
  if (x.flag != BH_POLY && x.flag != BH_POLP) return true;
  int64_t lo = 0, hi = 0, tlo = 0, thi = 0;
  exponent_range(t_cctx::getLocalCctx(), x, lo, hi, tlo, thi);
  // a negative exponent of a truncated variable gives the others more budget
  if (tlo < 0) lo = std::min(lo, tlo), hi = std::max(hi, thi);
  if (lo * (int64_t)n >= INT32_MIN && hi * (int64_t)n <= INT32_MAX) return true;
  zlk_runerror(705);
  return false;
}

// The terms x^n can hold in x's main variable: the sums of n of x's exponents,
// at most n (hi - lo) / g + 1 of them (g the greatest common divisor of their
// differences) and at most the multisets of n among x's t terms. A power whose
// terms alone cannot be held is refused before the products or the recurrence
// walk them. Left to them when the main variable is truncated.
bool power_terms_fit(t_cctx* ctx, const coef& x, unsigned int n) {
  if ((x.flag != BH_POLY && x.flag != BH_POLP) || n < 2) return true;
  int64_t first = 0, lo = INT64_MAX, hi = INT64_MIN, g = 0, t = 0;
  auto see = [&](int64_t d) {
    if (t++ == 0) first = d;
    g = std::gcd(g, d - first);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  };
  t_variable* v = nullptr;
  if (x.flag == BH_POLY) {
    v = coef2poly(x).getvar();
    for (const terme* e = coef2poly(x).getrootterm(); e; e = e->next)
      if (!zlk_iszero(e->c)) see(e->deg);
  } else {
    const polplein& p = coef2polp(x);
    v = p.var;
    for (int d : zlk_degrees(p.degreemin, p.degreemax))
      if (!zlk_iszero(*p.getcoef(d))) see(d);
  }
  if (t < 2 || g == 0 || (v && coef_cctx_getTronc(ctx) && ctx->isTruncatedVariable(v))) return true;
  const double span = double(n) * double((hi - lo) / g) + 1;
  // multisets of n among t: C(n + t - 1, t - 1), stopped once past the span
  double multisets = 1;
  for (int64_t k = 1; k < t && multisets < span; ++k) multisets = multisets * double(n + k) / double(k);
  const double terms = std::min(span, multisets);
  // the count saturates: a request past 63 bits is refused as such
  return zlk_requestok(zlk_requestbytes(terms < 0x1p62 ? uint64_t(terms) : UINT64_MAX, sizeof(terme)));
}

// What x^n needs checked before any product: its exponents, its terms in the
// main variable, then its terms and numbers altogether.
bool power_fits(const coef& x, unsigned int n) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  return power_exponents_fit(x, n) && power_terms_fit(ctx, x, n) && zlk_power_sizefits(ctx, x, n);
}

// The power of the copies a (handed on or freed) and b (freed) of number_power.
coef number_power_of(t_cctx* ctx, coef& a, coef& b) {
  const t_coef_vtable& rb = coef_rec(b);
  const t_coef_vtable& ra = coef_rec(a);
  const int ka = (unsigned char)a.flag, kb = (unsigned char)b.flag;
  const bool integer = rb.iscoefentier(ctx, &b) != 0;
  const int64_t n = integer ? rb.coef2entier(&b) : 0;
  coef r;
  if (ka == BH_ZERO) {
    // zero to a negative power divides by zero; to a positive one it is zero
    if (coef2dbl(b) < 0) zlk_runerror(302);
    r = coef_zero();
  } else if (ka == BH_RAT && kb == BH_RAT) {
    r = rat_pow_rat(coef2type<rationnel>(a), coef2type<rationnel>(b));
  } else if (ka == BH_ZRAT && kb == BH_RAT) {
    r = zrat_pow_rat(coef_ptr<zrat*>(a), 0, coef2type<rationnel>(b));
  } else if (ra.power_real[kb] != coefvtable_default_power_real) {
    r = ra.power_real[kb](&a, 0, &b);
  } else if (integer && n < 0 && n >= -0x7fffffff) {
    coef p = power_by_squaring(a, (unsigned int)-n);
    a.flag = BH_ZERO;
    r = divcoef(copycoef(*ctx->get1()), 0, p, 0);
  } else if (ka == BH_ZRAT && kb == BH_DBL) {
    r = complcoef(zrat_pow_dbl(coef_ptr<zrat*>(a), coef2type<double>(b)));
    annulcoef(&a);
  } else if (ka == BH_ZDBL && rb.isreal(&b)) {
    r = complcoef(i_compl_powreel(coef2type<complexe>(a), coef2dbl(b)));
  } else if (ra.isreal(&a) && rb.isreal(&b)) {
    r = doublcoef(std::pow(coef2dbl(a), coef2dbl(b)));
    annulcoef(&a);
  } else if (ka == BH_ZINTDBL && kb == BH_INTDBL) {
    t_dcbiasinterval* p = zintdbl_cree_infsup(0, 0, 0, 0);
    dCBiasPowerI(p, coef_ptr<t_dcbiasinterval*>(a), coef_ptr<t_dbiasinterval*>(b));
    r = zintdbl2coef(p);
    annulcoef(&a);
  } else if (ka == BH_ZINTQUAD && kb == BH_INTQUAD) {
    const double z[2] = {0, 0};
    t_ldcbiasinterval* p = zintquad_cree_infsup(z, z, z, z);
    ldCBiasPowerI(p, coef_ptr<t_ldcbiasinterval*>(a), coef_ptr<t_ldbiasinterval*>(b));
    r = zintquad2coef(p);
    annulcoef(&a);
  } else {
    // no power of these kinds: the default cell names both
    r = ra.power_real[kb](&a, 0, &b);
  }
  a.flag = BH_ZERO;
  annulcoef(&b);
  return r;
}

// A number raised to a real exponent that is not a small non-negative integer;
// both stay the caller's. Exact kinds stay exact where the value is rational:
// a negative integer power is one over the positive one (a zero base is then
// the division by zero), the rational kinds take their own roots.
coef number_power(const coef& base, const coef& expo) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  coef a = copycoef(base), b = coef_zero();
  try {
    b = copycoef(expo);
  } catch (...) {
    annulcoef(&a);  // memory refused (error 436)
    throw;
  }
  // the copy of the exponent stays this one's whatever the power does
  try {
    return number_power_of(ctx, a, b);
  } catch (...) {
    annulcoef(&b);
    throw;
  }
}

// The exact value n in the current numeric mode.
coef number(t_cctx* ctx, int64_t n) { return coef_creenumlong_init(ctx, n); }

bool integral(double v) { return std::isfinite(v) && v == std::trunc(v); }

// Whether the exponent is a natural number; an exact one is tested exactly.
bool natural_exponent(const coef& alpha, double a) {
  switch (alpha.flag) {
    case BH_INTMP: return exponent_isnatural(intmpof(alpha));
    case BH_RATMP: return exponent_isnatural(ratmpof(alpha));
    default: return exponent_isnatural(a);
  }
}

// A fractional power of a series whose lowest power of x does not stay whole.
constexpr int ZLK_ERR_POWER_LOWEST_DEGREE = 1506;

// v = d * alpha as a 32-bit degree, exactly for an exact exponent (49 * 1/49
// is 1); otherwise error 705 (past 32 bits), or for x^d, d the lowest degree
// of the series in x, a message that says why (175 without the variable).
bool exponent_degree(t_cctx* ctx, const coef& alpha, double a, int d, int& v, const t_variable* x = nullptr) {
  bool ok;
  switch (alpha.flag) {
    case BH_INTMP: ok = exponent_times(d, intmpof(alpha), v); break;
    case BH_RATMP: ok = exponent_times(d, ratmpof(alpha), v); break;
    default: ok = exponent_times(d, a, v);
  }
  if (!ok) {
    const double E = (double)d * a;
    if (integral(E) && std::fabs(E) > INT32_MAX) zlk_runerror(ctx, 705);
    else if (x) zlk_runerror(ctx, ZLK_ERR_POWER_LOWEST_DEGREE, x->getDisplayName(), d, x->getDisplayName(),
                        x->getDisplayName());
    else zlk_runerror(ctx, 175);
  }
  return ok;
}

// Whether ctx's truncation bounds the degrees of x, and then its budget.
bool truncated_budget(t_cctx* ctx, const t_variable* x, int& budget) {
  const t_troncwork* w = ctx->getTroncwork();
  if (!w || !ctx->isTruncatedVariable(x)) return false;
  budget = w->getnivh(x);
  return true;
}

// Whether d * alpha is a positive degree past the 32-bit range (so past any
// budget of a truncation).
bool degree_pastrange(double a, int d) {
  const double E = (double)d * a;
  return integral(E) && E > INT32_MAX;
}

// Miller's recurrence on the dense polynomial p = sum a_j x^j, j = C..B. Each
// cell b_i of degree lo + i is made in the context that x^(lo + i) leaves
// (t_tronccell): a truncation of x's group bounds the total degree.
coef dense_power(t_cctx* ctx, const coef& base, const coef& alpha, double a) {
  const polplein& p = coef2polp(base);
  t_variable* x = p.var;
  const int C = p.degreemin, B = p.degreemax;
  const coef& aC = *p.getcoef(C);
  int budget = 0;
  const bool truncated = truncated_budget(ctx, x, budget);
  if (C == B) {
    int v = 0;
    if (truncated && degree_pastrange(a, C)) return coef_zero();
    if (!exponent_degree(ctx, alpha, a, C, v, x)) return coef_zero();
    if (truncated && v > budget) return coef_zero();
    t_tronccell cell(ctx, x, v);
    coef c = puissance_polynome(cell.get(), aC, alpha);
    if (v == 0 || zlk_iszero(c)) return c;
    t_coef_owned held(c);  // until its cell is had (error 436)
    coef r = coef_zero();
    polplein_set(&r, v, v, x, polplein_newcells(v, v));
    coef2polp(r).cells[0] = held.take();
    return r;
  }
  const bool nonneg = natural_exponent(alpha, a);
  if (!nonneg && !truncated) {
    runerror_nottruncated(ctx, x);
    return coef_zero();
  }
  int lo = 0, hi = 0;
  if (truncated && degree_pastrange(a, C)) return coef_zero();
  if (!exponent_degree(ctx, alpha, a, C, lo, x)) return coef_zero();
  if (nonneg && !(truncated && degree_pastrange(a, B))) {
    if (!exponent_degree(ctx, alpha, a, B, hi)) return coef_zero();
    if (truncated) hi = std::min(hi, budget);
  } else {
    hi = budget;
  }
  if (lo > hi) return coef_zero();
  const int ilo = lo, ihi = hi;
  if (!polplein_spanfits(ilo, ihi)) return coef_zero();
  const int N = ihi - ilo + 1;
  coef* b = polplein_newcells(ilo, ihi);
  {
    t_tronccell cell(ctx, x, ilo);
    b[0] = puissance_polynome(cell.get(), aC, alpha);
  }
  // one over a lowest cell without a constant term would lack, in every
  // cell, the terms its power of a later variable brings back
  const bool aCnumber = coef_rec(aC).idflag == IDF_CONSTANTE;
  if (!aCnumber && !zlk_errorflag() && !zlk_tronc_hasconstant(ctx, aC)) zlk_tronc_refuse_nounit(ctx, base);
  if (zlk_errorflag()) {
    coef r = coef_zero();
    polplein_set(&r, ilo, ihi, x, b);
    annulcoef(&r);
    return coef_zero();
  }
  // one over the lowest coefficient: a number divides, a polynomial in the
  // later variables is inverted by the same recurrence, within the budget the
  // first cell that needs it leaves
  coef inv = coef_zero();
  if (!aCnumber && N > 1) {
    t_tronccell cell(ctx, x, (int64_t)ilo + 1);
    coef m1 = number(cell.get(), -1);
    inv = puissance_polynome(cell.get(), aC, m1);
    annulcoef(&m1);
  }
  coef alpha1 = zlk_addcoef(ctx, copycoef(*ctx->get1()), 0, alpha, 1);
  t_recurflags par(ctx, p.cells, p.getlen(), b, N);
  for (int i = 1; i < N && !zlk_errorflag(); ++i) {
    t_tronccell cell(ctx, x, (int64_t)ilo + i);
    t_cctx* c = cell.get();
    coef acc = coef_zero();
    par.begin();
    const int top = (int)std::min<int64_t>(B, (int64_t)C + i);
    for (int j = C + 1; j <= top; ++j) {
      const coef& aj = *p.getcoef(j);
      if (zlk_iszero(aj) || zlk_iszero(b[i - (j - C)])) continue;
      // f = j(1 + alpha) - (C + i + lo), that is (j - C)(alpha + 1) - i
      coef f = zlk_mulcoef(c, number(c, j), 0, alpha1, 1);
      f = zlk_addcoef(c, f, 0, number(c, -((int64_t)C + i + ilo)), 0);
      const int pj = par.product(j - C, i - (j - C));
      coef t = zlk_mulcoef(c, aj, 1, b[i - (j - C)], 1, {.par = pj});
      t = zlk_mulcoef(c, f, 0, t, 0, {.par = pj});
      acc = par.sum() ? zlk_addcoef(c, acc, 0, t, 0) : addcoef(c, acc, t);
    }
    if (zlk_iszero(acc)) continue;
    if (aCnumber) {
      coef m = zlk_mulcoef(c, number(c, i), 0, aC, 1);
      b[i] = divcoef(c, acc, 0, m, 0);
    } else {
      acc = zlk_mulcoef(c, acc, 0, inv, 1);
      b[i] = divcoef(c, acc, 0, number(c, i), 0);
    }
  }
  annulcoef(&alpha1);
  annulcoef(&inv);
  coef r = coef_zero();
  polplein_set(&r, ilo, ihi, x, b);
  if (zlk_errorflag()) {
    annulcoef(&r);
    return coef_zero();
  }
  return polplein_supzero(r, 0);
}
// (m u)^alpha = m^alpha u^alpha for m the lowest power of the truncated
// variables after the main one: u^alpha is made in the context m^alpha leaves,
// so that the truncated product by m^alpha keeps what the truncation does.
coef factored_power(t_cctx* ctx, const coef& base, const t_troncmono& m, const coef& alpha, double a) {
  t_troncmono ma;
  for (const auto& [v, e] : m) {
    int d = 0;
    if (e < INT_MIN || e > INT_MAX || !exponent_degree(ctx, alpha, a, (int)e, d)) return coef_zero();
    ma.push_back({v, d});
  }
  coef inv = zlk_tronc_monomial(ctx, m, -1);
  coef mpow = zlk_tronc_monomial(ctx, ma, 1);
  if (zlk_errorflag()) {
    annulcoef(&inv);
    annulcoef(&mpow);
    return coef_zero();
  }
  coef u = zlk_mulcoef(ctx, base, 1, inv, 0, {.truncate = false});
  coef p = coef_zero();
  {
    std::vector<std::unique_ptr<t_tronccell>> cells;
    t_cctx* c = ctx;
    for (const auto& [v, d] : ma) {
      cells.push_back(std::make_unique<t_tronccell>(c, v, d));
      c = cells.back()->get();
    }
    p = puissance_polynome(c, u, alpha);
    // the innermost context is released first
    while (!cells.empty()) cells.pop_back();
  }
  annulcoef(&u);
  if (zlk_errorflag()) {
    annulcoef(&p);
    annulcoef(&mpow);
    return coef_zero();
  }
  return zlk_mulcoef(ctx, p, 0, mpow, 0);
}
}  // namespace

coef puissance_polynome(t_cctx* ctx, const coef& base, const coef& alpha) {
  if (alpha.flag == BH_ZERO) return copycoef(*ctx->get1());
  if (coef_rec(alpha).cmp_egal_1(&alpha)) return copycoef(base);
  const double a = coef2dbl(alpha);
  if (zlk_errorflag()) return coef_zero();
  switch (base.flag) {
    case BH_ZERO: return number_power(base, alpha);
    case BH_POLP: {
      const t_troncmono m = zlk_tronc_lowest(ctx, base, coef2polp(base).var);
      if (!m.empty()) return factored_power(ctx, base, m, alpha, a);
      return dense_power(ctx, base, alpha, a);
    }
    case BH_POLY: {
      coef d = polplein_todense(base);
      coef r = puissance_polynome(ctx, d, alpha);
      annulcoef(&d);
      return r;
    }
    case BH_DIVISOR:
      // a fraction takes its integer powers, numerator and denominator apart
      if (integral(a) && std::fabs(a) <= INT32_MAX) {
        divisor f = coef2div(base);
        return a >= 0 ? cdiv_powerpos(ctx, f, 1, (unsigned)a) : cdiv_powerneg(ctx, f, 1, (int)a);
      }
      if (integral(a)) zlk_runerror(ctx, 705);
      else zlk_runerror(ctx, 270);
      return coef_zero();
    case BH_FOURIER: {
      // through the block's samples
      coef b = base;
      return coef_rec(base).power_real[(unsigned char)alpha.flag](&b, 1, &alpha);
    }
    case BH_HOMOG:
    case BH_HDAL:
      // these kinds bring their own powers with their representations
      zlk_runerror(ctx, 473, "puissance_polynome");
      return coef_zero();
    default:
      if (coef_rec(base).idflag == IDF_CONSTANTE) {
        // the exponent's own entry: the GMP kinds take exact roots there
        t_coef_owned b(copycoef(base));
        coef e = copycoef(alpha);
        coef x = b.take();
        return coef_rec(e).exponentiation(&x, &e);
      }
      {
        coef b = copycoef(base);
        return coef_rec(base).power_real[(unsigned char)alpha.flag](&b, 0, &alpha);
      }
  }
}

namespace {
t_dense_truncated_blocks_fn s_blocks = nullptr;
ZLK_HOOKSLOT("zlk_serie_setdensetruncated_blocks", s_blocks);

}  // namespace

void zlk_serie_setdensetruncated_blocks(t_dense_truncated_blocks_fn f) { s_blocks = f; }
void zlk_serie_setpower_blocksfit(t_power_blocks_fit_fn f) { s_blocksfit = f; }

bool zlk_coef_treeholds(const coef& c, int kind1, int kind2) {
  if (c.flag == kind1 || c.flag == kind2) return true;
  switch (c.flag) {
    case BH_POLY:
      for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next)
        if (zlk_coef_treeholds(t->c, kind1, kind2)) return true;
      return false;
    case BH_POLP: {
      const polplein& p = coef2polp(c);
      for (int d : zlk_degrees(p.degreemin, p.degreemax))
        if (zlk_coef_treeholds(*p.getcoef(d), kind1, kind2)) return true;
      return false;
    }
    default: return false;
  }
}

void zlk_reorder_truncated_first(t_cctx* ctx) { ctx->reorder(ctx->getTronc(), true, true); }

t_recurflags::t_recurflags(t_cctx* ctx, const coef* a, int na, const coef* b, int nb)
    : m_could(ctx->couldbeparallel()), m_a(a), m_b(b) {
  if (!m_could) return;
  m_na.assign((size_t)std::max(na, 0), UINT64_MAX);
  m_nb.assign((size_t)std::max(nb, 0), UINT64_MAX);
}

uint64_t t_recurflags::count(std::vector<uint64_t>& counted, const coef* cells, int k) {
  uint64_t& n = counted[(size_t)k];
  if (n == UINT64_MAX) {
    const uint64_t cut = (uint64_t)g_zlk_polymul_parpairs;
    n = std::min(polplein_countupto(cells[k], cut), cut + 1);
  }
  return n;
}

int t_recurflags::product(int i, int k) {
  if (!m_could) return 0;
  const uint64_t na = count(m_na, m_a, i), nb = count(m_nb, m_b, k);
  // each count stops past the threshold: the pairs fit in 64 bits
  m_held = std::min<uint64_t>(m_held + na * nb, UINT64_MAX / 2);
  return polplein_pairsforworkers(na, nb) ? 1 : 0;
}

int t_recurflags::sum() const { return m_could && polplein_pairsforworkers(m_held, 1) ? 1 : 0; }

coef zlk_dense_truncated(coef s, coef (*f)(t_cctx*, const coef&, const void*), const void* arg) {
  if (s_blocks && zlk_coef_treeholds(s, BH_HOMOG, BH_HDAL)) return s_blocks(s, f, arg);
  t_cctx* caller = t_cctx::getLocalCctx();
  t_cctx priv;
  try {
    priv.pushLocalCctx(caller);
    priv.setMode(ZLK_MODE_POLP);
    // without blocks a homogeneous variable may lead like any other
    zlk_reorder_truncated_first(&priv);
  } catch (...) {
    annulcoef(&s);  // memory refused (error 436) before s was handed on
    throw;
  }
  // in the modes of numeric polynomial leaves they become series polynomials:
  // one road in every mode (a leaf kept from such a mode stays as it is)
  // the operand as the function reads it goes, also when memory is refused
  // (error 436)
  t_coef_owned b(zlk_mode_numleaves(caller) ? ordoncoef_leaves(&priv, s) : ordoncoef(&priv, s));
  int keep = 0;
  mode_convert(&priv, &b.get(), 0, 0, &keep);
  coef r = f(&priv, b.get(), arg);
  b.reset(coef_zero());
  priv.popLocalCctx();
  r = ordoncoef(caller, r);
  keep = 0;
  mode_convert(caller, &r, 0, 0, &keep);
  return r;
}

namespace {
// s^alpha in ctx, the thread's current context; s consumed.
coef power_alpha(t_cctx* ctx, coef s, const coef& alpha) {
  coef r;
  // s is only read until it is released here, also when memory is refused
  // (error 436)
  try {
    if (zlk_flatrecur_power(ctx, s, alpha, &r)) {
      annulcoef(&s);
      return r;
    }
  } catch (...) {
    annulcoef(&s);
    throw;
  }
  auto power = [](t_cctx* c, const coef& b, const void* a) {
    return puissance_polynome(c, b, *static_cast<const coef*>(a));
  };
  return zlk_dense_truncated(s, power, &alpha);
}
}  // namespace

coef puissance_alpha(coef s, coef alpha) {
  t_cctx* caller = t_cctx::getLocalCctx();
  if (coef_rec(s).idflag == IDF_CONSTANTE || s.flag == BH_ZERO) {
    coef r;
    try {
      r = puissance_polynome(caller, s, alpha);
    } catch (...) {
      annulcoef(&s);
      throw;
    }
    annulcoef(&s);
    return r;
  }
  // where the cells' own cuts are lossy (a negative budget, negative powers),
  // the power is made under grown budgets and cut once
  std::optional<t_troncloose> loose;
  try {
    if (coef_cctx_getTronc(caller) && !coef_cctx_isTruncatedVariableEps(caller))
      loose.emplace(caller, s, coef2dbl(alpha), t_troncloose::t_power{});
  } catch (...) {
    annulcoef(&s);
    throw;
  }
  if (!loose || !loose->active()) return power_alpha(caller, s, alpha);
  t_coef_owned r(power_alpha(loose->get(), s, alpha));
  loose->cut(r.get());
  return r.take();
}

coef puissance(coef s, int n) {
  if (n >= 0) return power_ui(s, (unsigned int)n);
  // s is the power's, the exponent this one's, also when memory is refused
  coef e;
  try {
    e = number(t_cctx::getLocalCctx(), n);
  } catch (...) {
    annulcoef(&s);
    throw;
  }
  t_coef_owned exponent(e);
  return puissance_alpha(s, exponent.get());
}

coef exponentiation(coef base, coef expo) {
  if (expo.flag == BH_ZERO) return power_ui(base, 0);
  // a machine number's power is computed here, any other kind's by its record
  if (coefkind_ismachine(expo.flag))
    return coefkind_iscomplexnumber(expo.flag) ? exponentiation_c2_numcplx(&base, &expo)
                                               : exponentiation_c2_numreel(&base, &expo);
  return coef_rec(expo).exponentiation(&base, &expo);
}

coef exponentiation_c2_numreel(coef* a, coef* b) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  const t_coef_vtable& rb = coef_rec(*b);
  coef r;
  // a power refused its memory (error 436) takes the operands handed over:
  // the base is the power's once handed on, the exponent stays this one's
  bool based = true;
  try {
    const bool integer = rb.iscoefentier(ctx, b) != 0;
    const int64_t n = integer ? rb.coef2entier(b) : 0;
    if (integer && n >= 0 && n <= 0x7fffffff) {
      if (power_fits(*a, (unsigned int)n)) {
        based = false;
        r = power_by_squaring(*a, (unsigned int)n);
      } else {
        annulcoef(a);
        r = coef_zero();
      }
    } else if (a->flag == BH_ZERO || coef_rec(*a).idflag == IDF_CONSTANTE) {
      r = number_power(*a, *b);
      annulcoef(a);
    } else {
      based = false;
      r = puissance_alpha(*a, *b);
    }
  } catch (...) {
    if (based) annulcoef(a);
    a->flag = BH_ZERO;
    annulcoef(b);
    throw;
  }
  a->flag = BH_ZERO;
  annulcoef(b);
  return r;
}

coef exponentiation_c2_numcplx(coef* a, coef* b) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  if (!coef_rec(*a).isrealorcplx(a) && a->flag != BH_ZERO) {
    zlk_runerror(ctx, 7);
    annulcoef(a);
    annulcoef(b);
    return coef_zero();
  }
  // the base is the logarithm's, the exponent this one's until the product
  coef L;
  try {
    L = coef_log(ctx, *a, 1);
  } catch (...) {
    a->flag = BH_ZERO;
    annulcoef(b);  // memory refused (error 436)
    throw;
  }
  a->flag = BH_ZERO;
  if (zlk_errorflag()) {
    annulcoef(&L);
    annulcoef(b);
    return coef_zero();
  }
  coef P = zlk_mulcoef(ctx, *b, 0, L, 0, {.truncate = false});
  b->flag = BH_ZERO;
  return coef_rec(P).exp(ctx, &P, 0);
}

namespace {
// The complex power is every kind's until a kind brings its own; the real
// numbers raise by their real exponents.
void power_defaults(t_coef_vtable& r) { r.exponentiation = exponentiation_c2_numcplx; }
void power_numbercells(int a, t_coefnum_nature n) {
  t_coef_vtable& r = coef_kindrec(a);
  if (n == t_coefnum_nature::real) r.exponentiation = exponentiation_c2_numreel;
  if (n == t_coefnum_nature::complex) r.exponentiation = exponentiation_c2_numcplx;
}

// The square root of a series is its power 1/2 within the truncation.
coef series_sqrt(t_cctx*, coef* c, int keep) {
  coef half = coef_creenumden_init(1, 2);
  coef r = puissance_alpha(takecoef(c, keep), half);
  annulcoef(&half);
  return r;
}
// The integer power of the series polynomials, for the front door's
// power_ui: the console's own power, its exponents checked first.
coef series_power_ui(t_cctx*, coef* c, int keep, unsigned int n) {
  coef x = takecoef(c, keep);
  if (!power_fits(x, n)) {
    annulcoef(&x);
    return coef_zero();
  }
  return power_by_squaring(x, n);
}
void sqrt_own(t_coef_vtable& r) {
  r.sqrt = series_sqrt;
  r.power_ui = series_power_ui;
}
}  // namespace

void serie_power_register() {
  coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .defaults = power_defaults, .number = power_numbercells});
  coef_vtable_register_kindcells({.kind = BH_POLY, .own = sqrt_own});
  coef_vtable_register_kindcells({.kind = BH_POLP, .own = sqrt_own});
}
