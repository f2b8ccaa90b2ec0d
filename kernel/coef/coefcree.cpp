#include "coef/coefcree.h"
#include <cerrno>
#include <cfenv>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefnum_convert.h"
#include "coef/coefnum_valueops.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "runtime/system/system.h"
#include "runtime/containers/containers.h"
#include "coef/coef_startup.h"

namespace {

t_modenum_kind_fn s_modekind = nullptr;
ZLK_HOOKSLOT("coefcree_register_modenum (modekind)", s_modekind);
t_modenum_name_fn s_modename = nullptr;
ZLK_HOOKSLOT("coefcree_register_modenum (modename)", s_modename);

// Registered at start-up: a missing one is a build fault.
eBHTypeCoef modenum_getcoefflag(t_eModeNum m) {
  return zlk_hooked(s_modekind, "modenum_getcoefflag")(m);
}
const char* modenum_getname(t_eModeNum m) {
  return zlk_hooked(s_modename, "modenum_getname")(m);
}

// A value is made only in a kind whose operations are registered: a number of a
// kind not built yet must never reach the kernels of another kind. The literal
// reports the missing kind and stands for zero.
bool built(t_eModeNum m, eBHTypeCoef kind) {
  if (coef_kind_isbuilt(kind)) return true;
  char shown[32];
  snprintf(shown, sizeof shown, "(%d)", (int)kind);
  zlk_runerror(516, modenum_getname(m), shown);
  return false;
}

t_eModeNum curmode() { return t_cctx::modenumof(nullptr); }

// The kinds of the table of kinds a mode's new numbers take.
eBHTypeCoef realkind(t_eModeNum m) { return coefkind_modekind(m); }
eBHTypeCoef complexkind(t_eModeNum m) { return coefkind_complexof(coefkind_modekind(m)); }

const t_coef_vtable& modekind(t_eModeNum m) { return coef_kindrec(modenum_getcoefflag(m)); }

template <class T>
T* cell(const char* allocator = "fballoc_alloc") {
  return static_cast<T*>(zlk_calloc(1, sizeof(T), allocator));
}

template <class T>
coef heapcoef(eBHTypeCoef kind, T* p) {
  coef c = coef_zero();
  coef_ptr<T*>(c) = p;
  c.flag = kind;
  return c;
}

coef rawdbl(double x) {
  coef c = coef_zero();
  coef2type<double>(c) = x;
  c.flag = BH_DBL;
  return c;
}

coef quad(double x) {
  double* p = cell<double>();
  *p = x;
  return heapcoef(BH_QUAD, p);
}

coef rat(int64_t n, int64_t d) {
  if (n == 0) return coef_zero();
  coef c = coef_zero();
  coef2type<rationnel>(c) = rationnel{n, d};
  c.flag = BH_RAT;
  return c;
}

// The smallest interval of doubles holding the integer a.
t_dbiasinterval enclosure(int64_t a) {
  double d = (double)a;
  t_dbiasinterval r{d, d};
  __int128 back = (__int128)d;
  if (back > a) r.inf = nextafter(d, -INFINITY);
  if (back < a) r.sup = nextafter(d, INFINITY);
  return r;
}

// Outward-rounded quotient of two degenerate intervals [n, n] / [d, d] with exact bounds.
// Operands and results go through volatile so that each division happens between
// the two changes of rounding that frame it.
t_dbiasinterval quotient(double n, double d) {
  volatile double vn = n, vd = d;
  int old = fegetround();
  fesetround(FE_DOWNWARD);
  volatile double lo = vn / vd;
  fesetround(FE_UPWARD);
  volatile double hi = vn / vd;
  fesetround(old);
  return {lo, hi};
}

// Outward-rounded quotient of the enclosures of two 64-bit integers.
t_dbiasinterval quotient_enclosed(int64_t n, int64_t d) {
  t_dbiasinterval a = enclosure(n), b = enclosure(d);
  volatile double ai = a.inf, as = a.sup, bi = b.inf, bs = b.sup;
  int old = fegetround();
  fesetround(FE_DOWNWARD);
  volatile double lo = fmin(fmin(ai / bi, ai / bs), fmin(as / bi, as / bs));
  fesetround(FE_UPWARD);
  volatile double hi = fmax(fmax(ai / bi, ai / bs), fmax(as / bi, as / bs));
  fesetround(old);
  return {lo, hi};
}

coef interval(eBHTypeCoef kind, t_dbiasinterval x) {
  t_dbiasinterval* p = cell<t_dbiasinterval>();
  *p = x;
  return heapcoef(kind, p);
}

coef cinterval(eBHTypeCoef kind, t_dbiasinterval re, t_dbiasinterval im) {
  t_dcbiasinterval* p = cell<t_dcbiasinterval>();
  p->re = re;
  p->im = im;
  return heapcoef(kind, p);
}

coef zquadcoef(double re, double im) {
  if (im == 0.0) return re == 0.0 ? coef_zero() : quad(re);
  zquad* p = cell<zquad>();
  p->re = re;
  p->im = im;
  return heapcoef(BH_ZQUAD, p);
}

// A fraction in lowest terms with a positive denominator, in 64 bits. False when
// the sign cannot be moved to the numerator (the smallest 64-bit integer).
bool canonical(int64_t& n, int64_t& d) {
  if (d < 0) {
    if (n == INT64_MIN || d == INT64_MIN) {
      // an even d can be halved first; otherwise the value needs another form
      if ((n % 2 == 0) && (d % 2 == 0)) {
        n /= 2;
        d /= 2;
      } else {
        return false;
      }
    }
    n = -n;
    d = -d;
  }
  // gcd on magnitudes: |INT64_MIN| does not fit in a signed word
  uint64_t a = n < 0 ? 0 - (uint64_t)n : (uint64_t)n, b = (uint64_t)d;
  uint64_t g = std::gcd(a, b);
  if (g > 1) {
    n = n < 0 ? -(int64_t)(a / g) : (int64_t)(a / g);
    d = (int64_t)(b / g);
  }
  return true;
}

coef complexrat(int64_t rn, int64_t rd, int64_t in, int64_t id) {
  if (!canonical(rn, rd) || !canonical(in, id)) return doublcomplcoef((double)rn / rd, (double)in / id);
  if (in == 0) return rat(rn, rd);
  zrat* p = cell<zrat>("trat_gencalloc");
  p->re = rationnel{rn, rn == 0 ? 1 : rd};
  p->im = rationnel{in, id};
  return heapcoef(BH_ZRAT, p);
}

}  // namespace

bool rat_canonical(int64_t& n, int64_t& d) { return canonical(n, d); }

bool coef_creenum_available(t_eModeNum m) {
  switch (m) {
    case NUMDBL:
    case NUMRAT:
    case NUMQUAD:
    case NUMDBLINT:
    case NUMQUADINT: return coef_kind_isbuilt(modenum_getcoefflag(m));
    default: return modekind(m).int2coef != coefvtable_default_int2coef;
  }
}

namespace {

// The integer a in the numeric mode m. The kinds built here are written out;
// any other mode asks its kind through `other` (its int or its long entry).
template <class OTHER>
coef modenum_integer(t_eModeNum m, int64_t a, OTHER other) {
  switch (m) {
    case NUMDBL: return rawdbl((double)a);
    case NUMRAT: {
      if (!built(m, realkind(m))) return coef_zero();
      coef c = coef_zero();
      coef2type<rationnel>(c) = rationnel{a, 1};
      c.flag = BH_RAT;
      return c;
    }
    case NUMQUAD:
      if (!built(m, realkind(m))) return coef_zero();
      return quad((double)a);
    case NUMDBLINT:
      if (!built(m, realkind(m))) return coef_zero();
      return interval(realkind(m), enclosure(a));
    case NUMQUADINT:
      if (!built(m, realkind(m))) return coef_zero();
      return interval(realkind(m), enclosure(a));
    default: return other(modekind(m));
  }
}

}  // namespace

coef coef_creenum_init(int a) {
  return modenum_integer(curmode(), a, [a](const auto& k) { return k.int2coef(a); });
}

coef coef_creenum_init0(int a) { return a == 0 ? coef_zero() : coef_creenum_init(a); }

coef coef_creenumlong_init(t_cctx* ctx, long long a) {
  return modenum_integer(t_cctx::modenumof(ctx), a, [a](const auto& k) { return k.ll2coef(a); });
}

coef coef_creenumlong_init0(t_cctx* ctx, long long a) {
  return a == 0 ? coef_zero() : coef_creenumlong_init(ctx, a);
}

namespace {
coef modenum_complex(t_eModeNum m, int re, int im) {
  switch (m) {
    case NUMDBL: {
      if (!built(m, complexkind(m))) return coef_zero();
      coef c = coef_zero();
      coef2type<complexe>(c) = complexe{(double)re, (double)im};
      c.flag = BH_ZDBL;
      return c;
    }
    case NUMRAT: {
      if (!built(m, complexkind(m))) return coef_zero();
      zrat* p = cell<zrat>("trat_gencalloc");
      p->re = rationnel{re, 1};
      p->im = rationnel{im, 1};
      return heapcoef(BH_ZRAT, p);
    }
    case NUMQUAD: {
      if (!built(m, complexkind(m))) return coef_zero();
      zquad* p = cell<zquad>();
      p->re = re;
      p->im = im;
      return heapcoef(BH_ZQUAD, p);
    }
    case NUMDBLINT:
      if (!built(m, complexkind(m))) return coef_zero();
      return cinterval(complexkind(m), {(double)re, (double)re}, {(double)im, (double)im});
    case NUMQUADINT:
      if (!built(m, complexkind(m))) return coef_zero();
      return cinterval(complexkind(m), enclosure(re), enclosure(im));
    default: return modekind(m).zint2coef(re, im);
  }
}
}  // namespace

coef coef_creenumcplx_init(t_cctx* ctx, int re, int im) { return modenum_complex(t_cctx::modenumof(ctx), re, im); }

coef coef_kindint(int k, int a) {
  const t_coef_vtable& r = coef_kindrec(k);
  if (r.int2coef != coefvtable_default_int2coef || !coefkind_isnumber(k)) return coefnum_askind(r.int2coef(a), k);
  return coefnum_askind(modenum_integer(coefkind_mode(k), a, [a](const auto& m) { return m.int2coef(a); }), k);
}

coef coef_kindzint(int k, int re, int im) {
  const t_coef_vtable& r = coef_kindrec(k);
  if (r.zint2coef != coefvtable_default_zint2coef || !coefkind_isnumber(k)) return coefnum_askind(r.zint2coef(re, im), k);
  return coefnum_askind(modenum_complex(coefkind_mode(k), re, im), k);
}

namespace {

// n/d for a non-zero d, in lowest terms, in mode m.
coef numden(t_eModeNum m, int n, int d, bool exactentry18) {
  int64_t n64 = n, d64 = d;
  canonical(n64, d64);  // always possible from 32-bit values
  switch (m) {
    case NUMDBL: return doublcoef((double)n64 / (double)d64);
    case NUMRAT:
      if (!built(m, realkind(m))) return coef_zero();
      return rat(n64, d64);
    case NUMQUAD:
      if (!built(m, realkind(m))) return coef_zero();
      return quad((double)n64 / (double)d64);
    case NUMDBLINT:
      if (!built(m, realkind(m))) return coef_zero();
      return interval(realkind(m), quotient((double)n64, (double)d64));
    case NUMQUADINT:
      if (!built(m, realkind(m))) return coef_zero();
      return interval(realkind(m), quotient((double)n64, (double)d64));
    default: {
      const t_coef_vtable& k = exactentry18 ? g_zlk_coef_vtable[BH_RATMP] : modekind(m);
      // the creation entries take ints: -INT_MIN does not fit, the four-integer
      // entry takes the reduced fraction in 64 bits
      if (n64 > INT32_MAX || d64 > INT32_MAX) return k.numdencplx2coef(n64, d64, 0, 1);
      return k.numden2coef((int)n64, (int)d64);
    }
  }
}

}  // namespace

coef coef_creenumden_init(int n, int d) {
  if (d == 0) {
    zlk_runerror(302);
    return coef_zero();
  }
  return numden(curmode(), n, d, false);
}

coef coef_creenumden_init0(int n, int d) {
  t_eModeNum m = curmode();
  if (m == NUMRAT || m == NUMRATMP) {
    if (d == 0) return rawdbl((double)n / (double)d);
    return numden(m, n, d, m == NUMRATMP);
  }
  if (d == 0) {
    zlk_runerror(302);
    return coef_zero();
  }
  return numden(m, n, d, false);
}

coef coef_creenumdencplx_init(long long rn, long long rd, long long in, long long id) {
  if (rd == 0 || id == 0) {
    zlk_runerror(302);
    return coef_zero();
  }
  t_eModeNum m = curmode();
  switch (m) {
    case NUMDBL:
      if (!built(m, complexkind(m))) return coef_zero();
      return doublcomplcoef((double)rn / (double)rd, (double)in / (double)id);
    case NUMRAT:
      if (!built(m, complexkind(m))) return coef_zero();
      return complexrat(rn, rd, in, id);
    case NUMQUAD:
      if (!built(m, complexkind(m))) return coef_zero();
      return zquadcoef((double)rn / (double)rd, (double)in / (double)id);
    case NUMDBLINT:
      if (!built(m, complexkind(m))) return coef_zero();
      return cinterval(complexkind(m), quotient_enclosed(rn, rd), quotient_enclosed(in, id));
    case NUMQUADINT:
      if (!built(m, complexkind(m))) return coef_zero();
      return cinterval(complexkind(m), quotient_enclosed(rn, rd), quotient_enclosed(in, id));
    default: return modekind(m).numdencplx2coef(rn, rd, in, id);
  }
}

coef coef_dbl2coef(double x) {
  t_eModeNum m = curmode();
  switch (m) {
    case NUMDBL:
    case NUMRAT:
    case NUMRATMP: return doublcoef(x);
    case NUMQUAD:
      if (!built(m, realkind(m))) return coef_zero();
      return quad(x);
    case NUMDBLINT:
      if (!built(m, realkind(m))) return coef_zero();
      return interval(realkind(m), {x, x});
    case NUMQUADINT:
      if (!built(m, realkind(m))) return coef_zero();
      return interval(realkind(m), {x, x});
    default: return modekind(m).dbl2coef(x);
  }
}

int strentier2entier(const char* text, long long* out) {
  // A literal's plain digits, fewer than 19, cannot overflow: read here, with
  // the library's value, as a loop body reads its literals at every turn.
  uint64_t d = 0;
  int k = 0;
  for (; k < 19 && text[k] >= '0' && text[k] <= '9'; ++k) d = d * 10 + uint64_t(text[k] - '0');
  if (k > 0 && k < 19 && text[k] == '\0') {
    *out = (long long)d;
    return 1;
  }
  errno = 0;
  intmax_t v = strtoimax(text, nullptr, 10);
  *out = (long long)v;
  return !(errno != 0 && (v == INTMAX_MAX || v == INTMAX_MIN));
}

coef strentierlong2coef(const char* text) {
  if (curmode() == NUMRATMP) return g_zlk_coef_vtable[BH_INTMP].strentierlong2coef(text);
  return strreal2coef(text);
}

coef strreal2coef(const char* text) {
  t_eModeNum m = curmode();
  switch (m) {
    case NUMDBL:
    case NUMRAT:
    case NUMRATMP: return doublcoef(strtod(text, nullptr));
    case NUMQUAD: {
      if (!built(m, realkind(m))) return coef_zero();
      double x = strtod(text, nullptr);
      return x == 0.0 ? coef_zero() : quad(x);
    }
    case NUMDBLINT:
    case NUMQUADINT: {
      const eBHTypeCoef kind = realkind(m);
      if (!built(m, kind)) return coef_zero();
      // read twice with directed rounding: a decimal that is not a double gives
      // the interval between its two neighbours
      t_dbiasinterval x;
      coef_intervalops().readsrr(text, &x.inf, &x.sup);
      if (x.inf == 0.0 && x.sup == 0.0) return coef_zero();
      return interval(kind, x);
    }
    default: return modekind(m).strreal2coef(text);
  }
}

namespace {

// Kind of the recursive representation that builds monomials in the context's
// mode: the dense form for the dense and block modes and for the dense one
// with numeric polynomial leaves (POLPV, mode 5), else the sparse one.
int representationkind(t_cctx* ctx) {
  switch (coef_cctx_getMode(ctx)) {
    case ZLK_MODE_POLP:
    case ZLK_MODE_POLH:
    case 5: return BH_POLP;
    default: return BH_POLY;
  }
}

}  // namespace

coef zlk_coef_cree_rec(t_cctx* ctx, const t_basicvector<t_variable*>& vars, const t_basicvector<int>& exps,
                       coef* c) {
  coef r = *c;
  for (int64_t i = (int64_t)exps.getsize() - 1; i >= 0; --i) {
    if (exps[i] == 0) continue;
    int k = representationkind(ctx);
    coef mono = coef_kindrec(k).crecoef((char)k, vars[i], exps[i]);
    r = zlk_mulcoef(ctx, mono, 0, r, 0, {.convert = false, .par = 0});
  }
  return r;
}

namespace {
// The context's cache of i, -i, 1 and -1 builds its numbers here.
coef creenum_cplxint(t_cctx* ctx, int re, int im) {
  return im == 0 ? coef_creenumlong_init(ctx, re) : coef_creenumcplx_init(ctx, re, im);
}

}  // namespace

void coefcree_register_modenum(t_modenum_kind_fn kind, t_modenum_name_fn name) {
  s_modekind = kind;
  s_modename = name;
}

void coefcree_register() {
  zlk_register_coef_cplxint(creenum_cplxint);
  zlk_register_coef_fromint(coef_creenumlong_init0);
}
