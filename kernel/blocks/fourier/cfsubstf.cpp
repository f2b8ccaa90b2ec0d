// Sampling of Fourier blocks on the roots of unity of their grid, functions
// and powers applied to the samples, substitution of a block into a series,
// and renaming of a block's variables.
#include "blocks/fourier/cfsubstf.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include "blocks/core/block_declare.h"
#include "blocks/core/cf.h"
#include "blocks/core/coefextract_terms.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hcoef_storage.h"
#include "coef/coef_numtypes.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/machine/machine.h"
#include "numbers/complex/complex.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

typedef std::complex<double> cplx;

namespace {

t_cf_fftn g_forward = nullptr;
t_cf_fftn g_inverse = nullptr;
void (*g_reset)() = nullptr;

bool power_of_two(int32_t n) { return n == 0 || (n > 0 && (n & (n - 1)) == 0); }

// The range rule of a grid: symmetric ranges, powers of two (403, 404).
bool ranges_ok(const fourvardeg* d) {
  for (uint32_t j = 0; j < d->count; ++j) {
    if (d->lower[j] != -d->upper[j]) {
      zlk_runerror(403, d->var[j]->getName());
      return false;
    }
    if (!power_of_two(d->upper[j])) {
      zlk_runerror(404, d->var[j]->getName());
      return false;
    }
  }
  return true;
}
bool has_flat_range(const fourvardeg* d) {
  for (uint32_t j = 0; j < d->count; ++j)
    if (d->lower[j] == d->upper[j]) return true;
  return false;
}

// The element kinds that have a complex double value; intervals would lose
// their enclosure and residues have none.
bool sampled_kind(int k) {
  switch (k) {
    case BH_ZERO: case BH_DBL: case BH_ZDBL: case BH_RAT: case BH_ZRAT: case BH_QUAD: case BH_ZQUAD:
    case BH_RATMP: case BH_ZRATMP: case BH_FPMP: case BH_ZFPMP: case BH_INTMP: case BH_ZINTMP:
      return true;
    default: return false;
  }
}
cplx element(const Hcoef* b, int i) {
  switch (b->kind) {
    case BH_DBL: return hcoef_elem<double*>(b->data, i);
    case BH_ZDBL: {
      const complexe& z = hcoef_elem<complexe*>(b->data, i);
      return {z.re, z.im};
    }
    default: {
      const complexe z = coef2zdbl(Hextract(b, i));
      return {z.re, z.im};
    }
  }
}

bool real_kind(int k) { return k == BH_ZERO || !coef_kindrec(k).iscplx(nullptr); }

int wrapped(int64_t d, int n2) { return (int)(d >= 0 ? d : n2 + d); }
// The degree of index m of a grid of n2 points: the upper half is negative,
// the middle (Nyquist) index counts as n2 / 2.
int64_t unwrapped(int m, int n2) { return m <= n2 / 2 ? m : (int64_t)m - n2; }

// The least power of two above m.
int64_t pow2_above(int64_t m) {
  int64_t n = 1;
  while (n <= m) n *= 2;
  return n;
}
int64_t maxabs(const fourvardeg* d, uint32_t j) {
  return std::max<int64_t>(std::llabs(d->lower[j]), std::llabs(d->upper[j]));
}

}  // namespace

void cf_register_fft(t_cf_fftn forward, t_cf_fftn inverse, void (*reset)()) {
  g_forward = forward;
  g_inverse = inverse;
  g_reset = reset;
}

void cf_fft_reset() {
  if (g_reset) g_reset();
}

void cf_fftn(std::vector<cplx>& a, const std::vector<int>& sizes, int sign) {
  const t_cf_fftn f = sign < 0 ? g_forward : g_inverse;
  if (!f) {
    zlk_runerror(473, "cf_fftn");
    return;
  }
  // std::complex<double> is laid out as two doubles, real part first
  f((int)sizes.size(), sizes.data(), reinterpret_cast<double*>(a.data()));
}

bool cf_operfftbegin(const fourvardeg* d, std::initializer_list<int> kinds, fourvardeg** box) {
  *box = nullptr;
  if (zlk_errorflag() || !ranges_ok(d)) return false;
  const fourvardeg* grid = d;
  const bool own = d->count == 1 ? fvd_getsize(d) > 1 : !has_flat_range(d);
  if (!own) {
    const fourvardeg* decl = cf_getvardeg();
    const bool usable = decl && fvd_cmp(decl, d) != -1 &&
                        (decl->count == 1 ? fvd_getsize(decl) > 1 : !has_flat_range(decl));
    if (!usable) {
      zlk_runerror(425);
      return false;
    }
    if (!ranges_ok(decl)) return false;
    grid = decl;
  }
  for (int kind : kinds)
    if (!sampled_kind(kind)) {
      zlk_runerror(473, "cf_operfftbegin");
      return false;
    }
  *box = fvd_copy(grid);
  return true;
}

void cf_fftsample(const fourcoef& f, const std::vector<int>& sizes, std::vector<cplx>& v) {
  size_t total = 1;
  for (int n : sizes) total *= (size_t)n;
  v.assign(total, cplx(0, 0));
  const fourvardeg* d = f.descr;
  const uint32_t n = d->count;
  if (f.block->kind != BH_ZERO) {
    int32_t* e = fvd_initexpo(d);
    const int count = fvd_getsize(d);
    for (int i = 0; i < count; ++i, fvd_incexpo(d, e, n - 1)) {
      size_t at = 0;
      for (uint32_t j = 0; j < n; ++j) at = at * (size_t)sizes[j] + (size_t)wrapped(e[j], sizes[j]);
      v[at] = element(f.block, i);
    }
    free(e);
  }
  cf_fftn(v, sizes, +1);
}

namespace {
// Steps the index vector m of a grid like an odometer, last variable fastest.
void step(std::vector<int>& m, const std::vector<int>& sizes) {
  for (size_t j = m.size(); j-- > 0;) {
    if (++m[j] < sizes[j]) return;
    m[j] = 0;
  }
}
// The largest coefficient of the outer half of the grid along each variable
// (|degree| > N / 2); the variables whose band stands above tol double.
bool widen(const std::vector<cplx>& c, std::vector<int>& sizes, double tol) {
  const size_t n = sizes.size();
  std::vector<double> band(n, 0.0);
  std::vector<int> m(n, 0);
  for (size_t i = 0; i < c.size(); ++i, step(m, sizes)) {
    const double a = std::abs(c[i]);
    for (size_t j = 0; j < n; ++j)
      if (2 * std::llabs((long long)unwrapped(m[j], sizes[j])) > sizes[j] / 2) band[j] = std::max(band[j], a);
  }
  bool wider = false;
  for (size_t j = 0; j < n; ++j)
    if (band[j] > tol) {
      sizes[j] *= 2;
      wider = true;
    }
  return wider;
}
}  // namespace

coef cf_operfftend(const std::vector<const fourcoef*>& ops, fourvardeg* box, const t_cfsupport* exact, bool real,
                   const t_cfmap& map, const char* who) {
  const uint32_t n = box->count;
  // every degree of the operands, the box and the support strictly inside
  // the grid's (-N, N); twice as wide when the grid is searched
  std::vector<int> sizes(n);
  for (uint32_t j = 0; j < n; ++j) {
    int64_t m = maxabs(box, j);
    for (const fourcoef* f : ops) m = std::max(m, maxabs(f->descr, j));
    if (exact) m = std::max({m, (int64_t)std::llabs(exact->lo[j]), (int64_t)std::llabs(exact->hi[j])});
    const int64_t N = pow2_above(exact ? m : 2 * m);
    sizes[j] = 2 * N > (int64_t)ZLK_CF_MAXPOINTS ? 0 : (int)(2 * N);
  }
  std::vector<std::vector<cplx>> in(ops.size());
  std::vector<cplx> c;
  double scale = 0;
  for (;;) {
    size_t total = 1;
    int most = 0;
    for (int s : sizes) {
      most = s == 0 ? ZLK_CF_MAXPOINTS + 1 : std::max(most, s);
      total = s == 0 || total > ZLK_CF_MAXGRID ? ZLK_CF_MAXGRID + 1 : total * (size_t)s;
    }
    if (total > ZLK_CF_MAXGRID || most > ZLK_CF_MAXPOINTS) {
      zlk_runerror(709, who, most > ZLK_CF_MAXPOINTS ? ZLK_CF_MAXPOINTS : (int)ZLK_CF_MAXGRID);
      fvd_delete(box);
      return coef_zero();
    }
    for (size_t k = 0; k < ops.size(); ++k) cf_fftsample(*ops[k], sizes, in[k]);
    c.assign(total, cplx(0, 0));
    if (!map(in, c)) {
      fvd_delete(box);
      return coef_zero();
    }
    scale = 0;
    for (const cplx& z : c) {
      // a pole or a logarithm of 0 on the circle
      if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) {
        zlk_runerror(135);
        fvd_delete(box);
        return coef_zero();
      }
      scale = std::max(scale, std::abs(z));
    }
    cf_fftn(c, sizes, -1);
    for (cplx& z : c) z /= (double)total;
    // a polynomial's grid holds its support: nothing folds
    if (exact || !widen(c, sizes, 1e-13 * scale)) break;
  }
  fourcoef r = cf_cree_init(BH_ZDBL, box);
  if (!r.block) return coef_zero();
  // below the rounding of the transforms a coefficient is noise
  size_t total = c.size();
  const double noise = 8 * DBL_EPSILON * std::log2((double)total + 1) * scale;
  double imag = 0;
  int32_t* e = fvd_initexpo(box);
  const int count = r.block->count;
  for (int i = 0; i < count; ++i, fvd_incexpo(box, e, n - 1)) {
    size_t at = 0;
    bool inside = true;
    for (uint32_t j = 0; j < n; ++j) {
      at = at * (size_t)sizes[j] + (size_t)wrapped(e[j], sizes[j]);
      inside = inside && (!exact || (e[j] >= exact->lo[j] && e[j] <= exact->hi[j]));
    }
    cplx z = inside ? c[at] : cplx(0, 0);
    z = {std::abs(z.real()) <= noise ? 0.0 : z.real(), std::abs(z.imag()) <= noise ? 0.0 : z.imag()};
    imag = std::max(imag, std::abs(z.imag()));
    hcoef_elem<complexe*>(r.block->data, i) = complexe{z.real(), z.imag()};
  }
  free(e);
  // real operands: an imaginary part within the precision is rounding
  if (real && imag <= 1e-13 * scale)
    for (int i = 0; i < count; ++i) hcoef_elem<complexe*>(r.block->data, i).im = 0;
  return cf_value(r);
}

namespace {
template <class F>
coef pointwise(const fourcoef& f, const t_cfsupport* exact, const char* who, F fn) {
  fourvardeg* box;
  if (!cf_operfftbegin(f.descr, {f.block->kind}, &box)) return coef_zero();
  return cf_operfftend(
      {&f}, box, exact, real_kind(f.block->kind),
      [&](const std::vector<std::vector<cplx>>& in, std::vector<cplx>& out) {
        for (size_t i = 0; i < out.size(); ++i) out[i] = fn(in[0][i]);
        return true;
      },
      who);
}
template <class F>
coef analytic(const fourcoef& f, const char* who, F fn) {
  return pointwise(f, nullptr, who, fn);
}
}  // namespace

coef cf_exp(t_cctx*, const fourcoef& f) { return analytic(f, "exp", [](cplx z) { return std::exp(z); }); }
coef cf_cos(t_cctx*, const fourcoef& f) { return analytic(f, "cos", [](cplx z) { return std::cos(z); }); }
coef cf_sin(t_cctx*, const fourcoef& f) { return analytic(f, "sin", [](cplx z) { return std::sin(z); }); }
coef cf_log(t_cctx*, const fourcoef& f) { return analytic(f, "log", [](cplx z) { return std::log(z); }); }
coef cf_log10(t_cctx*, const fourcoef& f) { return analytic(f, "log10", [](cplx z) { return std::log10(z); }); }
coef cf_tan(t_cctx*, const fourcoef& f) { return analytic(f, "tan", [](cplx z) { return std::tan(z); }); }
coef cf_tanh(t_cctx*, const fourcoef& f) { return analytic(f, "tanh", [](cplx z) { return std::tanh(z); }); }
coef cf_cosh(t_cctx*, const fourcoef& f) { return analytic(f, "cosh", [](cplx z) { return std::cosh(z); }); }
coef cf_sinh(t_cctx*, const fourcoef& f) { return analytic(f, "sinh", [](cplx z) { return std::sinh(z); }); }
coef cf_acos(t_cctx*, const fourcoef& f) { return analytic(f, "acos", [](cplx z) { return std::acos(z); }); }
coef cf_asin(t_cctx*, const fourcoef& f) { return analytic(f, "asin", [](cplx z) { return std::asin(z); }); }
coef cf_atan(t_cctx*, const fourcoef& f) { return analytic(f, "atan", [](cplx z) { return std::atan(z); }); }

coef cf_puiss(const fourcoef& f, coef e, int keep_e) {
  const bool real = cf_isnumber(e) && !iscoefacplx(e);
  const double p = real ? coef2dbl(e) : 0.0;
  if (!keep_e) annulcoef(&e);
  if (!real) {
    zlk_runerror(141);
    return coef_zero();
  }
  // a whole power is a polynomial of degrees p times the box's
  if (p >= 0 && p == std::floor(p) && p <= (double)ZLK_CF_MAXPOINTS) {
    t_cfsupport sup;
    for (uint32_t j = 0; j < f.descr->count; ++j) {
      sup.lo.push_back((int64_t)p * std::min(0, f.descr->lower[j]));
      sup.hi.push_back((int64_t)p * std::max(0, f.descr->upper[j]));
    }
    return pointwise(f, &sup, "pow", [p](cplx z) { return std::pow(z, p); });
  }
  return analytic(f, "pow", [p](cplx z) { return std::pow(z, p); });
}

namespace {
// A series in one variable x at the complex value z of x.
cplx eval_at(const coef& c, const t_variable* x, cplx z) {
  if (c.flag == BH_ZERO) return 0;
  if (c.flag != BH_POLY && c.flag != BH_POLP) {
    const complexe v = coef2zdbl(c);
    return {v.re, v.im};
  }
  (void)x;
  cplx sum = 0;
  polr_each_term(c, [&](coef* a, int k) {
    if (a->flag != BH_ZERO) sum += eval_at(*a, x, z) * std::pow(z, k);
    return true;
  });
  return sum;
}
// The one variable a series depends on, null for a number.
const t_variable* series_var(const coef& c) {
  if (c.flag == BH_POLY) return coef2poly(c).getvar();
  if (c.flag == BH_POLP) return coef2type<polplein>(c).var;
  return nullptr;
}
}  // namespace

coef cf_substfft(t_cctx* ctx, t_serie* s, list_varcoef* l) {
  (void)ctx;
  if (!cf_getvardeg()) {
    zlk_runerror(183);
    return coef_zero();
  }
  if (s->getcountvar() > 1) {
    zlk_runerror(202);
    return coef_zero();
  }
  if (!l || l->next) {
    zlk_runerror(203);
    return coef_zero();
  }
  if (l->value.flag != BH_FOURIER) {
    zlk_runerror(186);
    return coef_zero();
  }
  const coef& c = s->getcoef();
  const t_variable* x = series_var(c);
  // a series in another variable than the bound one is a constant for it
  if (x && x != l->variable) {
    zlk_runerror(202);
    return coef_zero();
  }
  const fourcoef& f = coef_cf(l->value);
  fourvardeg* box;
  if (!cf_operfftbegin(f.descr, {f.block->kind}, &box)) return coef_zero();
  // a polynomial in x: the degrees of its terms times the block's bound the
  // result; a negative power is no polynomial of the block
  int64_t kmin = 0, kmax = 0;
  bool real = real_kind(f.block->kind);
  if (x) {
    bool first = true;
    polr_each_term(c, [&](coef* a, int k) {
      if (a->flag == BH_ZERO) return true;
      kmin = first ? k : std::min<int64_t>(kmin, k);
      kmax = first ? k : std::max<int64_t>(kmax, k);
      first = false;
      real = real && !iscoefacplx(*a);
      return true;
    });
  } else {
    real = real && !iscoefacplx(c);
  }
  t_cfsupport sup;
  for (uint32_t j = 0; j < f.descr->count; ++j) {
    sup.lo.push_back(std::min(kmin * f.descr->lower[j], kmax * f.descr->lower[j]));
    sup.hi.push_back(std::max(kmin * f.descr->upper[j], kmax * f.descr->upper[j]));
  }
  return cf_operfftend(
      {&f}, box, kmin >= 0 ? &sup : nullptr, real,
      [&](const std::vector<std::vector<cplx>>& in, std::vector<cplx>& out) {
        for (size_t i = 0; i < out.size(); ++i) out[i] = eval_at(c, x, in[0][i]);
        return true;
      },
      "substcf");
}

void cf_substitution_rapide(t_cctx*, fourcoef& f, const couple* pairs) {
  fourvardeg* d = f.descr;
  bool changed = false;
  for (uint32_t i = 0; i < d->count; ++i)
    if (const couple* p = var_in_liste(d->var[i], pairs)) {
      d->var[i] = p->var2;
      changed = true;
    }
  if (!changed) return;
  for (uint32_t i = 0; i < d->count; ++i)
    for (uint32_t j = i + 1; j < d->count; ++j)
      if (d->var[i] == d->var[j]) {
        zlk_runerror(275, d->var[i]->getName());
        return;
      }
}
