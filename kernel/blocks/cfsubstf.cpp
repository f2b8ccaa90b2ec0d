// Sampling of Fourier blocks on the roots of unity of their grid, functions
// and powers applied to the samples, substitution of a block into a series,
// and renaming of a block's variables.
#include "blocks/cfsubstf.h"
#include <cmath>
#include "blocks/block_declare.h"
#include "blocks/cf.h"
#include "blocks/coefextract_terms.h"
#include "blocks/hcoef_extract.h"
#include "blocks/hcoef_storage.h"
#include "coef/coef_numtypes.h"
#include "coef/coefutil.h"
#include "numbers/dblcoef.h"
#include "numbers/zdblcoef.h"
#include "runtime/couple.h"
#include "runtime/listvar.h"
#include "runtime/variable.h"
#include "runtime/zlk_error.h"
#include "series/serie.h"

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

int wrapped(int32_t d, int n2) { return d >= 0 ? d : n2 + d; }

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

void cf_samples_free(t_cfsamples& s) {
  fvd_delete(s.grid);
  s.grid = nullptr;
  s.v.clear();
  s.sizes.clear();
}

bool cf_operfftbegin(const fourcoef& f, t_cfsamples& s) {
  s = t_cfsamples{};
  if (zlk_errorflag() || !ranges_ok(f.descr)) return false;
  const fourvardeg* grid = f.descr;
  const bool own = f.descr->count == 1 ? fvd_getsize(f.descr) > 1 : !has_flat_range(f.descr);
  if (!own) {
    const fourvardeg* decl = cf_getvardeg();
    const bool usable = decl && fvd_cmp(decl, f.descr) != -1 &&
                        (decl->count == 1 ? fvd_getsize(decl) > 1 : !has_flat_range(decl));
    if (!usable) {
      zlk_runerror(425);
      return false;
    }
    if (!ranges_ok(decl)) return false;
    grid = decl;
  }
  if (!sampled_kind(f.block->kind)) {
    zlk_runerror(473, "cf_operfftbegin");
    return false;
  }
  // the transform's grid: 2N points per variable, no more than a block holds
  size_t total = 1;
  for (uint32_t j = 0; j < grid->count; ++j) total *= (size_t)(2 * grid->upper[j]);
  if (!cf_box_fits(grid, BH_ZDBL)) return false;
  s.grid = fvd_copy(grid);
  for (uint32_t j = 0; j < grid->count; ++j) s.sizes.push_back(2 * grid->upper[j]);
  s.v.assign(total, cplx(0, 0));
  // f's elements inside the grid, but for the degree +N of the last variable
  // and -N of the others (each shares its index with the opposite end)
  const fourvardeg* d = f.descr;
  const uint32_t n = d->count;
  int32_t* e = fvd_initexpo(d);
  const int count = fvd_getsize(d);
  for (int i = 0; i < count && f.block->kind != BH_ZERO; ++i, fvd_incexpo(d, e, n - 1)) {
    size_t at = 0;
    bool read = true;
    for (uint32_t j = 0; j < n && read; ++j) {
      const int32_t N = grid->upper[j];
      read = e[j] >= -N && e[j] <= N && (j + 1 == n ? e[j] != N : e[j] != -N);
      at = at * (size_t)(2 * N) + (size_t)wrapped(e[j], 2 * N);
    }
    if (read) s.v[at] = element(f.block, i);
  }
  free(e);
  cf_fftn(s.v, s.sizes, +1);
  return true;
}

coef cf_operfftend(t_cfsamples& s) {
  cf_fftn(s.v, s.sizes, -1);
  const double scale = 1.0 / (double)s.v.size();
  fourvardeg* grid = s.grid;
  s.grid = nullptr;
  fourcoef r = cf_cree_init(BH_ZDBL, grid);
  if (!r.block) {
    cf_samples_free(s);
    return coef_zero();
  }
  // every exponent of the box, both ends of a range reading the middle sample
  const uint32_t n = grid->count;
  int32_t* e = fvd_initexpo(grid);
  const int count = r.block->count;
  for (int i = 0; i < count; ++i, fvd_incexpo(grid, e, n - 1)) {
    size_t at = 0;
    for (uint32_t j = 0; j < n; ++j) at = at * (size_t)s.sizes[j] + (size_t)wrapped(e[j], s.sizes[j]);
    const cplx z = s.v[at] * scale;
    hcoef_elem<complexe*>(r.block->data, i) = complexe{z.real(), z.imag()};
  }
  free(e);
  cf_samples_free(s);
  return cf_coef(r);
}

namespace {
template <class F>
coef pointwise(const fourcoef& f, F fn) {
  t_cfsamples s;
  if (!cf_operfftbegin(f, s)) return coef_zero();
  for (cplx& z : s.v) z = fn(z);
  return cf_operfftend(s);
}
}  // namespace

coef cf_exp(t_cctx*, const fourcoef& f) { return pointwise(f, [](cplx z) { return std::exp(z); }); }
coef cf_cos(t_cctx*, const fourcoef& f) { return pointwise(f, [](cplx z) { return std::cos(z); }); }
coef cf_sin(t_cctx*, const fourcoef& f) { return pointwise(f, [](cplx z) { return std::sin(z); }); }
coef cf_log(t_cctx*, const fourcoef& f) { return pointwise(f, [](cplx z) { return std::log(z); }); }
coef cf_log10(t_cctx*, const fourcoef& f) { return pointwise(f, [](cplx z) { return std::log10(z); }); }
coef cf_tan(t_cctx*, const fourcoef& f) { return pointwise(f, [](cplx z) { return std::tan(z); }); }
coef cf_tanh(t_cctx*, const fourcoef& f) { return pointwise(f, [](cplx z) { return std::tanh(z); }); }
coef cf_cosh(t_cctx*, const fourcoef& f) { return pointwise(f, [](cplx z) { return std::cosh(z); }); }
coef cf_sinh(t_cctx*, const fourcoef& f) { return pointwise(f, [](cplx z) { return std::sinh(z); }); }
coef cf_acos(t_cctx*, const fourcoef& f) { return pointwise(f, [](cplx z) { return std::acos(z); }); }
coef cf_asin(t_cctx*, const fourcoef& f) { return pointwise(f, [](cplx z) { return std::asin(z); }); }
coef cf_atan(t_cctx*, const fourcoef& f) { return pointwise(f, [](cplx z) { return std::atan(z); }); }

coef cf_puiss(const fourcoef& f, coef e, int keep_e) {
  const bool real = cf_isnumber(e) && !iscoefacplx(e);
  const double p = real ? coef2dbl(e) : 0.0;
  if (!keep_e) annulcoef(&e);
  if (!real) {
    zlk_runerror(141);
    return coef_zero();
  }
  return pointwise(f, [p](cplx z) { return std::pow(z, p); });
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
  t_cfsamples sm;
  if (!cf_operfftbegin(coef_cf(l->value), sm)) return coef_zero();
  for (cplx& z : sm.v) z = eval_at(c, x, z);
  return cf_operfftend(sm);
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
