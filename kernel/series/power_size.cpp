// The bound of series/power_size.h, drawn in one walk over the operand.
#include "series/power_size.h"
#include <gmp.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>
#include "coef/coef_cctxsettings.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "numbers/fpmpcoef.h"
#include "numbers/intmpcoef.h"
#include "numbers/ratmpcoef.h"
#include "numbers/zgmpcoef.h"
#include "runtime/cctx.h"
#include "runtime/variable.h"
#include "runtime/zlk_os.h"
#include "series/exponents.h"
#include "series/polplein.h"
#include "series/polynome.h"
#include "series/troncwork.h"

namespace {

// The exponents of one variable over x's terms (0 in a term without it).
struct t_span {
  const t_variable* var;
  bool seen = false;
  int64_t first = 0, lo = 0, hi = 0, g = 0;
  void see(int64_t d) {
    if (!seen) {
      seen = true;
      first = lo = hi = d;
      return;
    }
    g = std::gcd(g, d - first);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
};

// log2(2^a + 2^b), either possibly -infinity.
double log2sum(double a, double b) {
  if (std::isinf(a) && a < 0) return b;
  if (std::isinf(b) && b < 0) return a;
  const double m = std::max(a, b);
  return m + std::log2(std::exp2(a - m) + std::exp2(b - m));
}

double log2of(const __mpz_struct* z) {
  if (mpz_sgn(z) == 0) return -INFINITY;
  long e = 0;
  const double d = mpz_get_d_2exp(&e, z);
  return double(e) + std::log2(std::fabs(d));
}

struct t_operand {
  std::vector<t_span> spans;
  std::vector<std::pair<const t_variable*, int64_t>> path;
  uint64_t terms = 0;
  bool sized = true;      // every number of a kind whose size is read here
  bool exact = true;      // every number exact
  bool complex = false;
  double width = 0;       // the widest cell of a number
  double floatbits = 0;   // the longest mantissa of a multiprecision float
  double l1 = -INFINITY;  // log2 of the sum of the numbers' moduli
  mpz_t den;              // the numbers' common denominator

  t_operand() { mpz_init_set_ui(den, 1); }
  ~t_operand() { mpz_clear(den); }
  t_operand(const t_operand&) = delete;
  t_operand& operator=(const t_operand&) = delete;

  void exactpart(const __mpz_struct* num, const __mpz_struct* d) {
    l1 = log2sum(l1, log2of(num) - (d ? log2of(d) : 0));
    if (d) mpz_lcm(den, den, d);
  }
  void machinepart(const rationnel& r) {
    if (r.num == 0) return;
    l1 = log2sum(l1, std::log2(std::fabs(double(r.num))) - std::log2(double(r.den)));
    mpz_lcm_ui(den, den, (unsigned long)(r.den < 0 ? -r.den : r.den));
  }

  void number(const coef& c) {
    const int k = (unsigned char)c.flag;
    const t_coefkind_row* row = coefkind_row(k);
    if (!coefkind_isnumber(k) || !row) {
      sized = false;
      width = std::max(width, double(sizeof(coef)));
      return;
    }
    width = std::max(width, double(row->width));
    complex = complex || row->form == t_coefkind_form::cplx;
    if (row->sort != t_coefkind_sort::exact) {
      exact = false;
      if (k == BH_FPMP) floatbits = std::max(floatbits, double(mpfr_get_prec(fpmpof(c))));
      if (k == BH_ZFPMP) floatbits = std::max(floatbits, double(mpc_get_prec(zfpmpof(c))));
      return;
    }
    switch (k) {
      case BH_RAT: machinepart(coef2type<rationnel>(c)); break;
      case BH_ZRAT: {
        const zrat* z = coef_ptr<zrat*>(c);
        machinepart(z->re);
        machinepart(z->im);
        break;
      }
      case BH_INTMP: exactpart(intmpof(c), nullptr); break;
      case BH_ZINTMP: {
        const t_zintmp* z = zintmpof(c);
        exactpart(z->re, nullptr);
        exactpart(z->im, nullptr);
        break;
      }
      case BH_RATMP: exactpart(mpq_numref(ratmpof(c)), mpq_denref(ratmpof(c))); break;
      case BH_ZRATMP: {
        const t_zratmp* z = zratmpof(c);
        exactpart(mpq_numref(z->re), mpq_denref(z->re));
        exactpart(mpq_numref(z->im), mpq_denref(z->im));
        break;
      }
      default: sized = false;
    }
  }

  void leaf(const coef& c) {
    if (zlk_iszero(c)) return;
    for (t_span& s : spans) {
      int64_t d = 0;
      for (const auto& [v, e] : path)
        if (v == s.var) d = e;
      s.see(d);
    }
    ++terms;
    number(c);
  }

  // A variable met for the first time was of degree 0 in the terms before.
  void enter(const t_variable* v) {
    for (const t_span& s : spans)
      if (s.var == v) return;
    spans.push_back(t_span{v});
    if (terms) spans.back().see(0);
  }

  void walk(const coef& c) {
    if (c.flag == BH_POLY) {
      const polynome& p = coef2poly(c);
      enter(p.getvar());
      for (const terme* t = p.getrootterm(); t; t = t->next) {
        path.emplace_back(p.getvar(), t->deg);
        walk(t->c);
        path.pop_back();
      }
    } else if (c.flag == BH_POLP) {
      const polplein& p = coef2polp(c);
      enter(p.var);
      for (int d : zlk_degrees(p.degreemin, p.degreemax)) {
        path.emplace_back(p.var, d);
        walk(*p.getcoef(d));
        path.pop_back();
      }
    } else {
      leaf(c);
    }
  }
};

}  // namespace

t_power_sizebound zlk_power_sizebound(t_cctx* ctx, const coef& x, unsigned int n) {
  t_power_sizebound b;
  if (n < 2 || (x.flag != BH_POLY && x.flag != BH_POLP)) return b;
  t_operand op;
  op.walk(x);
  if (op.terms < 2) return b;
  const double N = n;
  // a truncation keeps, of each truncated variable, the degrees up to its
  // group's order when no exponent is negative (a negative one leaves room to
  // the others of its group)
  const t_troncwork* w = coef_cctx_getTronc(ctx) ? coef_cctx_getTroncwork(ctx) : nullptr;
  for (const t_span& s : op.spans)
    if (s.lo < 0) w = nullptr;
  double lattice = 1;
  for (const t_span& s : op.spans) {
    if (s.g == 0) continue;
    double top = N * double(s.hi);
    if (w && ctx->isTruncatedVariable(s.var)) top = std::min(top, double(w->getnivh(s.var)));
    const double low = N * double(s.lo);
    lattice *= top < low ? 1 : std::floor((top - low) / double(s.g)) + 1;
  }
  // multisets of n among the terms: C(n + t - 1, t - 1), stopped once past the lattice
  double multisets = 1;
  for (uint64_t k = 1; k < op.terms && multisets < lattice; ++k) multisets *= (N + double(k)) / double(k);
  b.terms = std::min(lattice, multisets);
  const double parts = op.complex ? 2 : 1;
  double cell = op.width;
  if (op.sized && op.exact) {
    // a coefficient of (D x)^n is at most (D |x|_1)^n; the power's denominator divides D^n
    const double dbits = log2of(op.den);
    b.numeratorbits = std::floor(N * std::max(0.0, dbits + op.l1)) + 1;
    b.denominatorbits = std::floor(N * dbits) + 1;
    // in limbs, one limb more each
    cell += parts * ((b.numeratorbits + b.denominatorbits) / 8 + 2 * sizeof(mp_limb_t));
  } else if (op.sized) {
    cell += parts * op.floatbits / 8;
  }
  b.bytes = b.terms * (double(op.spans.size() * sizeof(terme)) + cell);
  return b;
}

bool zlk_power_sizefits(t_cctx* ctx, const coef& x, unsigned int n) {
  const double bytes = zlk_power_sizebound(ctx, x, n).bytes;
  return zlk_requestok(bytes < 0x1p63 ? uint64_t(bytes) : UINT64_MAX);
}
