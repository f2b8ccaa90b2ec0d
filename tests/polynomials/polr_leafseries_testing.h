// Series of the leaf modes compared node for node: the same kind at every
// node and leaf, the same degrees, every number equal. With by_value, exact
// numbers are compared by their values: a sum in place keeps a fraction's
// kind when it becomes whole.
#pragma once
#include <cstdlib>
#include <random>
#include <string>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/mp/mp.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"

inline bool polr_exact_number(const coef& c) { return c.flag == BH_INTMP || c.flag == BH_RATMP; }

inline bool polr_same_series(const coef& a, const coef& b, bool by_value = false) {
  if (by_value && polr_exact_number(a) && polr_exact_number(b)) return egal_t_coef(a, b);
  if (a.flag != b.flag) return false;
  if (a.flag == BH_POLY) {
    const terme *s = coef2poly(a).getrootterm(), *t = coef2poly(b).getrootterm();
    if (coef2poly(a).getvar() != coef2poly(b).getvar()) return false;
    for (; s && t; s = s->next, t = t->next)
      if (s->deg != t->deg || !polr_same_series(s->c, t->c, by_value)) return false;
    return !s && !t;
  }
  if (a.flag == BH_POLP) {
    const polplein &p = coef2polp(a), &q = coef2polp(b);
    if (p.var != q.var || p.degreemin != q.degreemin || p.degreemax != q.degreemax) return false;
    for (int d = p.degreemin; d <= p.degreemax; ++d)
      if (!polr_same_series(*const_cast<polplein&>(p).getcoef(d), *const_cast<polplein&>(q).getcoef(d), by_value))
        return false;
    return true;
  }
  return egal_t_coef(a, b);
}

enum t_numbers { kDoubles, kIntegers, kFractions };

// What a random series draws: exponents from lo to hi, numerators up to most
// in size, denominators among the first dens of 1, 2, 3, 5, 7.
struct t_polr_draw {
  int lo, hi, most, dens;
};

// A random series over the variables of mask (bit k: variable k; the last,
// t, the leaves'), in the context's mode and numeric mode: each term a number
// times the mode's monomials.
inline coef polr_random_series(t_cctx* ctx, std::mt19937& g, t_variable* const* v, unsigned mask, int terms,
                               t_numbers nums, t_polr_draw draw) {
  const char kind = (char)mode_getcoefflag(ctx);
  std::uniform_int_distribution<int> deg(draw.lo, draw.hi), val(-draw.most, draw.most), den(0, draw.dens - 1);
  const int dens[] = {1, 2, 3, 5, 7};
  coef r = coef_zero();
  for (int i = 0; i < terms; ++i) {
    int c = val(g);
    if (c == 0) c = 1;
    const int d = dens[den(g)];
    coef t = nums == kDoubles ? doublcoef(c) : nums == kIntegers || d == 1 ? intmp_ll2coef(c) : ratmp_numdenll2coef(c, d);
    for (int j = 0; j < 4; ++j) {
      if (!(mask >> j & 1)) continue;
      if (const int e = deg(g))
        t = zlk_mulcoef(ctx, coef_kindrec(kind).crecoef(kind, v[j], e), 0, t, 0, {.par = 0});
    }
    zlk_inccoef_seq(ctx, &r, &t);
  }
  return r;
}

// The seed from ZELK_SEED when set (to replay a failure), else a fresh one.
inline unsigned polr_seed_of() {
  const char* s = getenv("ZELK_SEED");
  return s ? (unsigned)strtoul(s, nullptr, 10) : std::random_device{}();
}

// A case's name in a failure's message: the leaf mode, the numbers, the shape.
inline std::string polr_case_name(int leafmode, t_numbers nums, const char* shape, int lo, unsigned seed) {
  return std::string(leafmode == ZLK_MODE_POLYV ? "POLYV" : "POLPV") + ", " +
         (nums == kDoubles ? "doubles" : nums == kIntegers ? "integers" : "fractions") + ", " + shape +
         (lo ? ", negative degrees" : "") + " (seed " + std::to_string(seed) + ")";
}
