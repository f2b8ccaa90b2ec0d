// The bound of series/powers/power_size.h, drawn in one walk over the operand.
#include "series/powers/power_size.h"
#include <gmp.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>
#include "coef/coef_cctxsettings.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "coef/foreach.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/mp/mp.h"
#include "numbers/complex/complex.h"
#include "runtime/objects/objects.h"
#include "runtime/hooks/hooks.h"
#include "runtime/system/system.h"
#include "series/recpoly/exponents.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/trunc/troncwork.h"

namespace {

t_power_keptranges_fn s_keptranges = nullptr;
ZLK_HOOKSLOT("zlk_power_setkeptranges", s_keptranges);
t_power_leafreader_fn s_leafreader = nullptr;
ZLK_HOOKSLOT("zlk_power_setleafreader", s_leafreader);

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
    // (a step of 1 stays 1: the gcd's loop a term was half the walk of a leaf)
    if (g != 1) g = std::gcd(g, d - first);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
};

// A sum of moduli as f 2^e, read as its log2: each number added by its
// mantissa and exponent, with no logarithm a term (two a term were a quarter
// of the square of a leaf of 2000 integers).
struct t_modsum {
  double f = 0;
  long e = 0;
  void add(double g, long ge) {
    if (!(g > 0)) return;
    if (f == 0) {
      f = g, e = ge;
      return;
    }
    if (ge > e) f = scaled(f, e - ge), e = ge;
    f += scaled(g, ge - e);
    // f was in [1/2, 1) and g below 2: the sum is below 3, and halving it is
    // what frexp would do (a call a term, three terms a number)
    if (f >= 0.5 && f < 4) {
      while (f >= 1) f *= 0.5, ++e;
      return;
    }
    int k;
    f = std::frexp(f, &k);
    e += k;
  }
  // x 2^k for k <= 0: by the power of two itself while it is a normal
  // number (the same product ldexp makes), else by ldexp
  static double scaled(double x, long k) {
    if (k == 0) return x;
    if (k >= -1000) return x * std::bit_cast<double>(uint64_t(1023 + k) << 52);
    return std::ldexp(x, (int)std::max<long>(k, -2000));
  }
  void add(const t_modsum& o) { add(o.f, o.e); }
  double log2() const { return f == 0 ? -INFINITY : double(e) + std::log2(f); }
};

double log2of(const __mpz_struct* z) {
  if (mpz_sgn(z) == 0) return -INFINITY;
  long e = 0;
  const double d = mpz_get_d_2exp(&e, z);
  return double(e) + std::log2(std::fabs(d));
}

// The degrees a product keeps of a variable: its leaves' box.
struct t_kept {
  const t_variable* var;
  int64_t lo, hi;
};

struct t_operand {
  t_cctx* ctx;
  std::vector<t_span> spans;
  std::vector<t_kept> kept;
  std::vector<std::pair<const t_variable*, int64_t>> path;
  uint64_t terms = 0;
  bool sized = true;      // every number of a kind whose size is read here
  bool exact = true;      // every number exact
  bool complex = false;
  bool walked = true;     // every leaf's terms were read
  double width = 0;       // the widest cell of a number
  double floatbits = 0;   // the longest mantissa of a multiprecision float
  t_modsum l1;  // the sum of the numbers' moduli
  // the same split between the terms of degree 0 in every bounded variable
  // (truncated, or kept within a box) and the others
  t_modsum l1zero, l1rest;
  mpz_t den;              // the numbers' common denominator

  explicit t_operand(t_cctx* c) : ctx(c) { mpz_init_set_ui(den, 1); }
  ~t_operand() { mpz_clear(den); }
  t_operand(const t_operand&) = delete;
  t_operand& operator=(const t_operand&) = delete;

  const t_kept* keptof(const t_variable* v) const {
    for (const t_kept& k : kept)
      if (k.var == v) return &k;
    return nullptr;
  }
  bool bounded(const t_variable* v) const {
    return keptof(v) || (coef_cctx_getTronc(ctx) && ctx->isTruncatedVariable(v));
  }

  t_modsum exactpart(const __mpz_struct* num, const __mpz_struct* d) {
    t_modsum m;
    if (!mpz_sgn(num)) return m;
    long e = 0, de = 0;
    double f = std::fabs(mpz_get_d_2exp(&e, num));
    if (d) f /= std::fabs(mpz_get_d_2exp(&de, d));
    m.add(f, e - de);
    l1.add(m);
    if (d) mpz_lcm(den, den, d);
    return m;
  }
  t_modsum machinepart(const rationnel& r) {
    t_modsum m;
    if (r.num == 0) return m;
    int e;
    const double f = std::frexp(std::fabs(double(r.num) / double(r.den)), &e);
    m.add(f, e);
    l1.add(m);
    mpz_lcm_ui(den, den, (unsigned long)(r.den < 0 ? -r.den : r.den));
    return m;
  }
  static t_modsum both(t_modsum a, const t_modsum& b) {
    a.add(b);
    return a;
  }

  // The facts of a number of kind k but its size; whether it is exact.
  bool kindfacts(int k) {
    const t_coefkind_row* row = coefkind_row(k);
    if (!coefkind_isnumber(k) || !row) {
      sized = false;
      width = std::max(width, double(sizeof(coef)));
      return false;
    }
    width = std::max(width, double(row->width));
    complex = complex || row->form == t_coefkind_form::cplx;
    if (row->sort == t_coefkind_sort::exact) return true;
    exact = false;
    return false;
  }
  // The number's facts; the modulus of an exact one (zero for the others).
  t_modsum number(const coef& c) {
    const int k = (unsigned char)c.flag;
    if (!kindfacts(k)) {
      if (k == BH_FPMP) floatbits = std::max(floatbits, double(mpfr_get_prec(fpmpof(c))));
      if (k == BH_ZFPMP) floatbits = std::max(floatbits, double(mpc_get_prec(zfpmpof(c))));
      return {};
    }
    switch (k) {
      case BH_RAT: return machinepart(coef2type<rationnel>(c));
      case BH_ZRAT: {
        const zrat* z = coef_ptr<zrat*>(c);
        return both(machinepart(z->re), machinepart(z->im));
      }
      case BH_INTMP: return exactpart(intmpof(c), nullptr);
      case BH_ZINTMP: {
        const t_zintmp* z = zintmpof(c);
        return both(exactpart(z->re, nullptr), exactpart(z->im, nullptr));
      }
      case BH_RATMP: return exactpart(mpq_numref(ratmpof(c)), mpq_denref(ratmpof(c)));
      case BH_ZRATMP: {
        const t_zratmp* z = zratmpof(c);
        return both(exactpart(mpq_numref(z->re), mpq_denref(z->re)), exactpart(mpq_numref(z->im), mpq_denref(z->im)));
      }
      default: sized = false;
    }
    return {};
  }

  // A variable met for the first time was of degree 0 in the terms before.
  void enter(const t_variable* v) {
    for (const t_span& s : spans)
      if (s.var == v) return;
    spans.push_back(t_span{v});
    if (terms) spans.back().see(0);
  }

  // The exponent of v on the path.
  int64_t pathdegree(const t_variable* v) const {
    int64_t d = 0;
    for (const auto& [w, e] : path)
      if (w == v) d = e;
    return d;
  }
  // One term counted, of weight the sum of its exponents' moduli in the
  // bounded variables and of number's modulus m.
  void counted(int64_t weight, const t_modsum& m) {
    ++terms;
    if (weight == 0) l1zero.add(m);
    else l1rest.add(m);
  }
  // One term: its number and its exponents besides those of the path.
  template <class Exponent>
  void term(const coef& c, Exponent exponent) {
    if (zlk_iszero(c)) return;
    int64_t weight = 0;
    for (t_span& s : spans) {
      const int64_t d = pathdegree(s.var) + exponent(s.var);
      if (bounded(s.var)) weight += d < 0 ? -d : d;
      s.see(d);
    }
    counted(weight, number(c));
  }

  // The terms of a leaf as its kind's reader hands them: what term() makes of
  // them, the exponents of the other variables, the same for every term of
  // the leaf, seen once at its first term. The leaf's variable is entered at
  // its first term of a degree other than 0, as the term walk enters it.
  struct t_leafreading final : t_power_leafterms {
    t_operand& op;
    const t_variable* var = nullptr;
    bool started = false, bounded = false;
    int64_t rest = 0;   // the weight of the other variables
    int64_t base = 0;   // the path's exponent of var
    size_t at = SIZE_MAX;  // var's span, once entered
    int kind = -1;         // the kind whose facts were taken (a search of the kinds' rows)
    explicit t_leafreading(t_operand& o) : op(o) {}
    void variable(const t_variable* v) override { var = v; }
    size_t spanof(const t_variable* v) const {
      for (size_t i = 0; i < op.spans.size(); ++i)
        if (op.spans[i].var == v) return i;
      return SIZE_MAX;
    }
    // sees the term's exponents; its weight
    int64_t degree(int64_t d) {
      if (!started) {
        started = true;
        for (t_span& s : op.spans) {
          if (s.var == var) continue;
          const int64_t e = op.pathdegree(s.var);
          if (op.bounded(s.var)) rest += e < 0 ? -e : e;
          s.see(e);
        }
        base = op.pathdegree(var);
        bounded = op.bounded(var);
        at = spanof(var);
      }
      if (at == SIZE_MAX && d != 0) {
        op.enter(var);
        at = spanof(var);
      }
      if (at == SIZE_MAX) return rest;
      const int64_t e = base + d;
      op.spans[at].see(e);
      return rest + (bounded ? (e < 0 ? -e : e) : 0);
    }
    void facts(int k) {
      if (k != kind) op.kindfacts(kind = k);
    }
    void exact(int64_t d, const __mpz_struct* num, const __mpz_struct* den) override {
      const int64_t w = degree(d);
      facts(den ? BH_RATMP : BH_INTMP);
      op.counted(w, op.exactpart(num, den));
    }
    void inexact(int64_t d, int k) override {
      const int64_t w = degree(d);
      facts(k);
      op.counted(w, {});
    }
  };

  // A leaf that is no number gives its terms through its kind's term walk,
  // with the box its products keep.
  void leaf(const coef& c) {
    if (zlk_iszero(c)) return;
    const int k = (unsigned char)c.flag;
    // the terms of blocks of Fourier variables and of numeric polynomials;
    // any other leaf (a fraction, homogeneous blocks) is one term
    const t_coefkind_row* row = coefkind_row(k);
    const bool residues = row && row->family == t_coefkind_family::residuepoly;
    if (k != BH_FOURIER && !coefkind_isnumpoly(k) && !residues) {
      term(c, [](const t_variable*) { return int64_t(0); });
      return;
    }
    if (coef_rec(c).export_coef == coefvtable_default_export_coef) {
      polynomialleaf(c);
      return;
    }
    if (s_keptranges) s_keptranges(c, [this](const t_variable* v, int64_t lo, int64_t hi) {
      for (t_kept& k : kept)
        if (k.var == v) {
          k.lo = std::min(k.lo, lo), k.hi = std::max(k.hi, hi);
          return;
        }
      kept.push_back(t_kept{v, lo, hi});
    });
    if (coefkind_isnumpoly(k) && s_leafreader) {
      t_leafreading reading(*this);
      if (s_leafreader(c, reading)) return;
    }
    // one record over the context's variables serves every leaf
    if (!info) {
      std::vector<const t_variable*> vars;
      for (int32_t i = 0; i < ctx->getVariableCount(); ++i)
        if (const t_variable* v = ctx->getVariable(i)) vars.push_back(v);
      info = std::make_unique<t_output_info>((int)vars.size(), vars.data());
    }
    export_coefini0(info.get(), 0, info->countvar);
    if (!coef_rec(c).export_coef(ctx, &c, this, info.get(), emit, 0)) walked = false;
  }
  std::unique_ptr<t_output_info> info;
  std::vector<std::pair<const t_variable*, int64_t>> own;  // a leaf term's exponents
  // A numeric polynomial without a term walk: its terms counted, spread over
  // its variable's degrees (every degree between them taken as possible), their
  // numbers of unknown size.
  void polynomialleaf(const coef& c) {
    const t_coef_vtable& r = coef_rec(c);
    const t_variable* var = nullptr;
    int lo = INT32_MAX, hi = INT32_MIN;
    if (r.puisminmax != coefvtable_default_puisminmax)
      for (int32_t i = 0; i < ctx->getVariableCount() && !var; ++i)
        if (const t_variable* v = ctx->getVariable(i)) {
          if (r.puisminmax(ctx, &c, v, lo, hi)) var = v;
        }
    if (!var || lo > hi) {
      term(c, [](const t_variable*) { return int64_t(0); });
      return;
    }
    enter(var);
    const uint64_t count = std::max<uint64_t>(coeffs_count(&c), hi > lo ? 2 : 1);
    for (uint64_t t = 0; t < count; ++t) {
      const int64_t d = t == 0 ? lo : t == 1 ? lo + 1 : hi;
      term(c, [&](const t_variable* v) { return v == var ? d : int64_t(0); });
    }
  }
  static int emit(t_cctx*, void* user, t_output_info* info) {
    t_operand& op = *static_cast<t_operand*>(user);
    op.own.clear();
    for (int i = 0; i < info->countvar; ++i)
      if (info->expo[i] != 0) {
        op.enter(info->listvar[i]);
        op.own.emplace_back(info->listvar[i], info->expo[i]);
      }
    op.term(info->coefterm, [&op](const t_variable* v) {
      for (const auto& [w, e] : op.own)
        if (w == v) return e;
      return int64_t(0);
    });
    return 1;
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

// log2 of C(n, j).
double log2binomial(double n, double j) {
  return (std::lgamma(n + 1) - std::lgamma(j + 1) - std::lgamma(n - j + 1)) / std::log(2.0);
}

// Bits of a coefficient of (D x)^n when a product keeps at most W of the
// degrees of the bounded variables, in which no exponent of x is negative:
// at most W of the n factors are terms of positive degree there, so the
// coefficient is at most sum over j <= W of C(n, j) (D A)^(n-j) (D B)^j, A and
// B the sums of the moduli of the terms of degree 0 and of the others.
double split_bits(double n, double W, double z, double r) {
  const double J = std::min(n, W);
  if (std::isinf(z)) return J < n ? 0 : n * r;
  if (std::isinf(r)) return n * z;
  // the terms grow while (n - j) / (j + 1) 2^(r - z) passes 1
  const double t = std::exp2(std::clamp(r - z, -1000.0, 1000.0));
  const double peak = std::clamp(std::floor((n * t - 1) / (1 + t)), 0.0, J);
  double best = -INFINITY;
  for (double j : {0.0, J, peak, std::min(J, peak + 1)})
    best = std::max(best, log2binomial(n, j) + (n - j) * z + j * r);
  return std::log2(J + 1) + best;
}

}  // namespace

t_power_sizebound zlk_power_sizebound(t_cctx* ctx, const coef& x, unsigned int n) {
  t_power_sizebound b;
  if (n < 2 || coefkind_isnumber((unsigned char)x.flag)) return b;
  t_operand op(ctx);
  op.walk(x);
  if (op.terms < 2 || !op.walked) return b;
  const double N = n;
  // a truncation keeps, of each truncated variable, the degrees up to its
  // group's order when no exponent is negative (a negative one leaves room to
  // the others of its group)
  const t_troncwork* w = coef_cctx_getTronc(ctx) ? coef_cctx_getTroncwork(ctx) : nullptr;
  for (const t_span& s : op.spans)
    if (s.lo < 0) w = nullptr;
  double lattice = 1;
  // the most degrees of the bounded variables a product keeps, when x has no
  // negative exponent in them (else infinite)
  double keep = 0;
  bool split = true, anybound = false;
  for (const t_span& s : op.spans) {
    const t_kept* k = op.keptof(s.var);
    const bool truncated = w && ctx->isTruncatedVariable(s.var);
    if (truncated || k) {
      anybound = true;
      double cap = INFINITY;
      if (truncated) cap = double(w->getnivh(s.var));
      if (k) cap = std::min(cap, double(k->hi));
      if (s.lo < 0 || !std::isfinite(cap)) split = false;
      else keep += std::max(0.0, cap);
    } else if (coef_cctx_getTronc(ctx) && ctx->isTruncatedVariable(s.var)) {
      split = false;
    }
    if (s.g == 0) continue;
    double top = N * double(s.hi);
    double low = N * double(s.lo);
    if (truncated) top = std::min(top, double(w->getnivh(s.var)));
    if (k) top = std::min(top, double(k->hi)), low = std::max(low, double(k->lo));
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
    double bits = N * std::max(0.0, dbits + op.l1.log2());
    if (anybound && split && keep < N) bits = std::min(bits, std::max(0.0, split_bits(N, keep, dbits + op.l1zero.log2(), dbits + op.l1rest.log2())));
    b.numeratorbits = std::floor(bits) + 1;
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

void zlk_power_setkeptranges(t_power_keptranges_fn f) { s_keptranges = f; }
t_power_leafreader_fn zlk_power_setleafreader(t_power_leafreader_fn f) { return std::exchange(s_leafreader, f); }
